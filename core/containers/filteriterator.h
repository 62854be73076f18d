#pragma once
// Walks a queue of values and yields, for each entry, the entry's object
// value when it is of the wanted class (or a subclass), null otherwise. It
// never skips or changes the queue. Owns its inner iterator; neither retains
// the queue, which must outlive them.

#include "core/containers/wrappediterator.h"
#include "core/object/objectreference.h"

class FilterIterator : public WrappedIterator {
  DECLARE_CLASS(FilterIterator, WrappedIterator)
 public:
  /// Holds inner; filterClass is lent.
  FilterIterator(ObjectReference<Iterator> inner, const ClassInfo* filterClass)
      : WrappedIterator(std::move(inner)), filterClass_(filterClass) {}
  FilterIterator(const FilterIterator& other) = default;

  Object* next() override { return map(WrappedIterator::next()); }
  Object* previous() override { return map(WrappedIterator::previous()); }

 private:
  Object* map(Object* entry) const;
  const ClassInfo* filterClass_;
};
