#include "core/attributes/unqueuedvalue.h"

ObjectReference<IUnknown> UnqueuedValue::takeObject() {
  // The caller's reference; clear() drops the holder's.
  ObjectReference<IUnknown> object(value_.asObject());
  if (object) value_.clear();
  return object;
}

void UnqueuedValue::assign(const Variant& value) {
  value_ = value;
  value_.share();
}
