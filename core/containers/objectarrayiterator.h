#pragma once
// The iterator of an ObjectArray: an index into the array, starting at 0.
// Borrows the array, which must outlive it.

#include <cstdint>

#include "core/containers/iterator.h"

class ObjectArray;

class ObjectArrayIterator : public Iterator {
  DECLARE_CLASS(ObjectArrayIterator, Iterator)
 public:
  explicit ObjectArrayIterator(const ObjectArray& array) : array_(&array) {}
  ObjectArrayIterator(const ObjectArrayIterator& other) = default;

  /// True when the index lies outside 0..count-1.
  bool done() const override;
  void first() override { index_ = 0; }
  void last() override;
  Object* next() override;
  Object* previous() override;

  int32_t getIndex() const { return index_; }

 private:
  const ObjectArray* array_;
  int32_t index_ = 0;
};
