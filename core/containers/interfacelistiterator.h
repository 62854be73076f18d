#pragma once
// The iterator of an InterfaceList: a counted object with IIterator only and
// a current node. Borrows the list's nodes: the list must outlive it and must
// not lose the current node meanwhile.

#include "core/containers/interfacelist.h"

class InterfaceListIterator : public Unknown, public IIterator {
 public:
  explicit InterfaceListIterator(const InterfaceList& list) : current_(list.getItems().getHead()) {}

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  bool done() const override { return current_ == nullptr; }
  /// The current element (lent), then moves on; null at the end.
  IUnknown* nextObject() override;

 private:
  InterfaceList::List::Node* current_;
};
