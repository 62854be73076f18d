#pragma once
// A counted list of interface pointers that owns one reference to each
// element; usually embedded as a member. Answers IInterfaceList, and
// IContainer with the same interface.

#include "base/containers/linkedlist.h"
#include "core/containers/iinterfacelist.h"
#include "core/object/unknown.h"

class InterfaceList : public Unknown, public IInterfaceList {
 public:
  using List = Core::LinkedList<IUnknown*>;

  InterfaceList() = default;
  /// Nodes of its own, each element retained again.
  InterfaceList(const InterfaceList& other);
  InterfaceList& operator=(const InterfaceList& other);
  /// Releases every element.
  ~InterfaceList() override;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  [[nodiscard]] IIterator* newIterator() override;
  bool isEmpty() const override { return items_.isEmpty(); }
  IUnknown* getFirst() const override { return items_.getFirst(); }
  IUnknown* getLast() const override { return items_.getLast(); }
  bool contains(IUnknown* x) const override;
  [[nodiscard]] bool append(IUnknown* x, bool retain) override;
  bool remove(IUnknown* x) override;
  void removeAll() override;

  /// The nodes, for iterators (lent).
  const List& getItems() const { return items_; }

 private:
  List items_;
};
