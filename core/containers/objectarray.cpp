#include "core/containers/objectarray.h"

#include "core/containers/objectarrayiterator.h"

DEFINE_CLASS(ObjectArray, Container, "ObjectArray");

ObjectArray::ObjectArray(const ObjectArray& other) : Container(other), items_(kCopyGrowthStep) {
  // A copy that does not own its elements could never release clones: it
  // refers to the source's elements instead, as the source does.
  (void)addAll(other, other.ownsElements() ? kAddClone : kAddPointer);  // out of memory: what fitted
  owns_ = (owns_ & ~kOwnsElements) | (other.owns_ & kOwnsElements);
}

ObjectArray::~ObjectArray() { removeAll(); }

Iterator* ObjectArray::newIterator() { return new ObjectArrayIterator(*this); }

int32_t ObjectArray::indexOf(const Object* object) const {
  for (int32_t i = 0, n = items_.count(); i < n; ++i)
    if (items_[i] == object) return i;
  return -1;
}

bool ObjectArray::add(Object* object) {
  // The vector grows by its step when full and refuses (changing nothing)
  // when it cannot: the caller then still holds its reference.
  return object && items_.add(object);
}

bool ObjectArray::insertAt(int32_t index, Object* object) { return object && items_.insertAt(index, object); }

bool ObjectArray::remove(Object* object) {
  int32_t i = indexOf(object);
  return i >= 0 && items_.removeAt(i);
}

Object* ObjectArray::removeAt(int32_t index) {
  Object* e = items_.at(index);
  if (e) items_.removeAt(index);
  return e;
}

void ObjectArray::removeAll() {
  if (ownsElements()) {
    // Detach first: releasing an element may run code that looks at this array.
    Core::Vector<Object*> old(std::move(items_));  // leaves items_ empty, step kept
    for (Object* e : old) releaseElement(e);
  } else {
    items_.removeAll();
  }
}

bool ObjectArray::addSorted(Object* object) {
  if (!object) return false;
  for (int32_t i = 0, n = items_.count(); i < n; ++i)
    if (items_[i]->compare(*object) > 0) return items_.insertAt(i, object);
  return items_.add(object);
}
