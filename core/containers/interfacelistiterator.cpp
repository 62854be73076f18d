/*
 * Walks the list forward once, lending each element.
 */
#include "core/containers/interfacelistiterator.h"

tresult InterfaceListIterator::queryInterface(const UID& iid, void** out) {
  return provideInterface<IIterator>(this, iid, out) ? kResultOk : Unknown::queryInterface(iid, out);
}

IUnknown* InterfaceListIterator::nextObject() {
  if (!current_) return nullptr;
  IUnknown* e = current_->item;
  // Moves on before returning, so the caller may remove the element just received.
  current_ = current_->next;
  return e;
}
