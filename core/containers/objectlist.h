#pragma once
// A linked list of framework objects, one node per element. count and at walk
// the list. The first ObjectListIterator made over the list becomes its
// active iterator: removing the element it stands on moves it on first, and
// removeAll leaves it done. Other iterators must not be used across a removal.

#include <cstdint>

#include "base/containers/linkedlist.h"
#include "core/containers/container.h"

class ObjectListIterator;

class ObjectList : public Container {
  DECLARE_CLASS(ObjectList, Container)
 public:
  using List = Core::LinkedList<Object*>;

  ObjectList() = default;
  /// Clones of every element of other, owns flag copied; a copy of a
  /// non-owning list holds the same elements.
  ObjectList(const ObjectList& other);
  /// Releases the elements when owning; a live active iterator is left done.
  ~ObjectList() override;

  [[nodiscard]] Iterator* newIterator() override;
  bool isEmpty() const override { return items_.isEmpty(); }
  int32_t count() const override { return items_.count(); }
  Object* at(int32_t index) const override { return items_.at(index); }
  int32_t indexOf(const Object* object) const override;
  /// Appends; false (reference stays with the caller) for null or when no
  /// node could be allocated.
  [[nodiscard]] bool add(Object* object) override;
  bool remove(Object* object) override;
  void removeAll() override;
  [[nodiscard]] bool addSorted(Object* object) override;

  /// The nodes, for iterators (lent).
  const List& getItems() const { return items_; }
  ObjectListIterator* getActiveIterator() const { return activeIterator_; }

 private:
  friend class ObjectListIterator;
  List items_;
  ObjectListIterator* activeIterator_ = nullptr;
};
