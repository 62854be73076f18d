#include "core/containers/holdingiterator.h"

#include "core/containers/container.h"
#include "core/object/objectreference.h"

DEFINE_CLASS_ABSTRACT(HoldingIterator, WrappedIterator, "HoldingIterator");

HoldingIterator::HoldingIterator(Container* container, ObjectReference<Iterator> inner)
    : WrappedIterator(std::move(inner)), container_(container) {}

HoldingIterator::HoldingIterator(const HoldingIterator& other) = default;

HoldingIterator::~HoldingIterator() {
  // The inner iterator borrows the container's storage, so it goes first;
  // left alone, the container (a member of this class) would go before it.
  inner_.reset();
}
