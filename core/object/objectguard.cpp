#include "core/object/objectguard.h"

#include "core/object/object.h"

int32_t ObjectGuard::release() {
  const int32_t before = count_.fetch_sub(1);
  if (before != 1) return before - 1;
  delete this;
  return 0;
}

Object* ObjectGuard::get() const {
  Object* object = object_.load();
  // A dying object is still in memory while its subclasses' destructors
  // run: to a watcher it has gone already.
  return object && !object->isDying() ? object : nullptr;
}
