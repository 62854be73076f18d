#include "core/containers/emptyiterator.h"

constinit ClassInfo EmptyIterator::kClassInfo{
    ClassInfo::Record{.parent = &Iterator::kClassInfo, .name = "EmptyIterator"}};
