#pragma once
// An iterator that forwards to an inner iterator it owns.

#include "core/containers/iterator.h"

class WrappedIterator : public Iterator {
  DECLARE_CLASS_ABSTRACT(WrappedIterator, Iterator)
 public:
  /// Takes over the caller's reference to inner (may be null: then the
  /// iterator is done at once).
  explicit WrappedIterator(Iterator* inner) : inner_(inner) {}
  /// Wraps a clone of other's inner iterator.
  WrappedIterator(const WrappedIterator& other);
  /// Releases the inner iterator.
  ~WrappedIterator() override;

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
  Iterator* getInner() const { return inner_; }

 protected:
  Iterator* inner_;
};
