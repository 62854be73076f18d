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
  for (int32_t i = head_, n = items_.count(); i < n; ++i)
    if (items_[i] == object) return i - head_;
  return -1;
}

bool ObjectArray::add(Object* object) {
  // The vector refuses (changing nothing) when it cannot grow: the caller
  // then still holds its reference.
  return object && items_.add(object);
}

bool ObjectArray::insertAt(int32_t index, Object* object) {
  return object && index >= 0 && index <= count() && items_.insertAt(head_ + index, object);
}

bool ObjectArray::remove(Object* object) {
  int32_t i = indexOf(object);
  return i >= 0 && removeAt(i) != nullptr;
}

Object* ObjectArray::removeAt(int32_t index) {
  Object* e = at(index);
  if (!e) return nullptr;
  if (index == 0) {
    // The front slot is skipped rather than the rest moved down.
    items_[head_++] = nullptr;
    if (head_ == items_.count() || (head_ >= 16 && head_ * 2 >= items_.count())) compact();
    return e;
  }
  items_.removeAt(head_ + index);
  return e;
}

void ObjectArray::compact() {
  const int32_t n = items_.count() - head_;
  for (int32_t i = 0; i < n; ++i) items_[i] = items_[head_ + i];
  // Dropping pointers from the end never needs memory.
  for (int32_t i = 0; i < head_; ++i) items_.removeLast();
  head_ = 0;
}

bool ObjectArray::setCapacity(int32_t n) {
  compact();
  return items_.setCapacity(n);
}

void ObjectArray::removeAll() {
  compact();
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
  for (int32_t i = head_, n = items_.count(); i < n; ++i)
    if (items_[i]->compare(*object) > 0) return items_.insertAt(i, object);
  return items_.add(object);
}
