#include "core/containers/interfacelistiterator.h"

tresult InterfaceListIterator::queryInterface(const UID& iid, void** out) {
  if (iid == IIterator::iid) {
    retain();
    *out = static_cast<IIterator*>(this);
    return kResultOk;
  }
  return Unknown::queryInterface(iid, out);
}

IUnknown* InterfaceListIterator::nextObject() {
  if (!current_) return nullptr;
  IUnknown* e = current_->item;
  current_ = current_->next;
  return e;
}
