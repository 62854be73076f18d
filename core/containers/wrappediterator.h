#pragma once
// An iterator that forwards to an inner iterator it owns.

#include "core/containers/iterator.h"
#include "core/object/objectreference.h"

class WrappedIterator : public Iterator {
  DECLARE_CLASS_ABSTRACT(WrappedIterator, Iterator)
 public:
  /// Holds inner (may be null: then the iterator is done at once).
  explicit WrappedIterator(ObjectReference<Iterator> inner) : inner_(std::move(inner)) {}
  /// Wraps a clone of other's inner iterator.
  WrappedIterator(const WrappedIterator& other);

  bool done() const override { return !inner_ || inner_->done(); }
  void first() override {
    if (inner_) inner_->first();
  }
  void last() override {
    if (inner_) inner_->last();
  }
  Object* next() override { return inner_ ? inner_->next() : nullptr; }
  Object* previous() override { return inner_ ? inner_->previous() : nullptr; }

  /// The inner iterator (lent).
  Iterator* getInner() const { return inner_.get(); }

 protected:
  ObjectReference<Iterator> inner_;
};
