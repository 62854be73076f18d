#pragma once
// The iterator of an ObjectList: a current node, starting at the head.
// Borrows the list, which must outlive it. The first one made over a list is
// the list's active iterator (see ObjectList).

#include "core/containers/iterator.h"
#include "core/containers/objectlist.h"

class ObjectListIterator : public Iterator {
  DECLARE_CLASS(ObjectListIterator, Iterator)
 public:
  explicit ObjectListIterator(ObjectList& list);
  ObjectListIterator(const ObjectListIterator& other);
  /// Unregisters as the list's active iterator.
  ~ObjectListIterator() override;

  /// True when there is no current node.
  bool done() const override { return current_ == nullptr; }
  void first() override { current_ = list_ ? list_->items_.getHead() : nullptr; }
  void last() override { current_ = list_ ? list_->items_.getTail() : nullptr; }
  Object* next() override;
  Object* previous() override;

 private:
  friend class ObjectList;
  ObjectList* list_;
  ObjectList::List::Node* current_;
};
