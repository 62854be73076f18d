/*
 * Builds a constant class record without a factory, so createObject answers null.
 */
#include "core/emptyiterator.h"

constinit ClassInfo EmptyIterator::kClassInfo{
    ClassInfo::Record{.parent = &Iterator::kClassInfo, .name = "EmptyIterator"}};
