/*
 * Walks an array by index, reading the count afresh on each call.
 */
#include "core/containers/objectarrayiterator.h"

#include "core/containers/objectarray.h"

DEFINE_CLASS_ABSTRACT(ObjectArrayIterator, Iterator, "ObjectArrayIterator");

bool ObjectArrayIterator::done() const { return index_ < 0 || index_ >= array_->count(); }

void ObjectArrayIterator::last() { index_ = array_->count() - 1; }

Object* ObjectArrayIterator::next() {
  Object* e = array_->at(index_);
  // Moves even outside the array: with 3 elements, next() at 2 leaves 3, where previous() answers
  // null and returns to 2.
  ++index_;
  return e;
}

Object* ObjectArrayIterator::previous() {
  Object* e = array_->at(index_);
  --index_;
  return e;
}
