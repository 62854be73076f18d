/*
 * Copies by cloning the inner iterator, so both copies move independently afterwards.
 */
#include "core/containers/wrappediterator.h"

DEFINE_CLASS_ABSTRACT(WrappedIterator, Iterator, "WrappedIterator");

WrappedIterator::WrappedIterator(const WrappedIterator& other)
    : Iterator(other), inner_(other.inner_ ? adoptReference(static_cast<Iterator*>(other.inner_->clone())) : nullptr) {}
