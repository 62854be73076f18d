/*
 * Swaps the held reference, retaining the new object before releasing the old.
 */
#include "params/objectholder.h"

ObjectHolder::~ObjectHolder() { releaseAndClear(object_); }

void ObjectHolder::setObject(IUnknown* object) {
  if (object == object_) return;
  IUnknown* old = object_;
  object_ = retainOf(object);
  if (old) old->release();
}
