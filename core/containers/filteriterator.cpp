/*
 * Turns each attribute the inner iterator yields into its object value, or null on a mismatch, so
 * only done() tells the end.
 */
#include "core/containers/filteriterator.h"

#include "core/attributes/attribute.h"
#include "core/object/objectvalue.h"

DEFINE_CLASS_ABSTRACT(FilterIterator, WrappedIterator, "FilterIterator");

Object* FilterIterator::map(Object* entry) const {
  if (!entry || !entry->canCast(&Attribute::kClassInfo)) return nullptr;
  Object* value = objectOf<Object>(static_cast<Attribute*>(entry)->getValue());
  return value && (!filterClass_ || value->canCast(filterClass_)) ? value : nullptr;
}
