#include "core/attributes/unqueuedvalue.h"

IUnknown* UnqueuedValue::takeObject() {
  IUnknown* object = value_.asObject();
  if (!object) return nullptr;
  object->retain();  // the caller's reference; clear() drops the holder's
  value_.clear();
  return object;
}

void UnqueuedValue::assign(const Variant& value) {
  value_ = value;
  value_.share();
}
