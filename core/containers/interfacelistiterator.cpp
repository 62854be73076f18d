#include "core/containers/interfacelistiterator.h"

tresult InterfaceListIterator::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IIterator>(this, iid, out)) return kResultOk;
  return Unknown::queryInterface(iid, out);
}

IUnknown* InterfaceListIterator::nextObject() {
  if (!current_) return nullptr;
  IUnknown* e = current_->item;
  current_ = current_->next;
  return e;
}
