#include "core/containers/holdingiterator.h"

#include "core/containers/container.h"

DEFINE_CLASS_ABSTRACT(HoldingIterator, WrappedIterator, "HoldingIterator");

HoldingIterator::HoldingIterator(Container* container, Iterator* inner)
    : WrappedIterator(inner), container_(retainOf(container)) {}

HoldingIterator::HoldingIterator(const HoldingIterator& other)
    : WrappedIterator(other), container_(retainOf(other.container_)) {}

HoldingIterator::~HoldingIterator() {
  // The inner iterator borrows the container's storage: it goes first.
  releaseAndClear(inner_);
  releaseAndClear(container_);
}
