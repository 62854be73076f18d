#pragma once
// A wrapped iterator that keeps its container alive for its own lifetime
// (the iterator handed to scripts).

#include "core/containers/wrappediterator.h"
#include "core/object/objectreference.h"

class Container;

class HoldingIterator : public WrappedIterator {
  DECLARE_CLASS(HoldingIterator, WrappedIterator)
 public:
  /// Retains container; holds inner, which must iterate that container.
  HoldingIterator(Container* container, ObjectReference<Iterator> inner);
  HoldingIterator(const HoldingIterator& other);
  /// Releases the inner iterator first, then the container.
  ~HoldingIterator() override;

 private:
  ObjectReference<Container> container_;
};
