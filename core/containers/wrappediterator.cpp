#include "core/containers/wrappediterator.h"

constinit ClassInfo WrappedIterator::kClassInfo{
    ClassInfo::Record{.parent = &Iterator::kClassInfo, .name = "WrappedIterator"}};

WrappedIterator::WrappedIterator(const WrappedIterator& other)
    : Iterator(other), inner_(other.inner_ ? static_cast<Iterator*>(other.inner_->clone()) : nullptr) {}

WrappedIterator::~WrappedIterator() { releaseAndClear(inner_); }
