/*
 * Supplies the class record for an iterator whose methods are all inline.
 */
#include "core/containers/emptyiterator.h"

DEFINE_CLASS_ABSTRACT(EmptyIterator, Iterator, "EmptyIterator");
