#include "core/containers/objectlist.h"

#include "core/containers/objectlistiterator.h"

DEFINE_CLASS(ObjectList, Container, "ObjectList");

ObjectList::ObjectList(const ObjectList& other) : Container(other) {
  // A copy that does not own its elements could never release clones: it
  // refers to the source's elements instead, as the source does.
  (void)addAll(other, other.ownsElements() ? kAddClone : kAddPointer);  // out of memory: what fitted
  owns_ = (owns_ & ~kOwnsElements) | (other.owns_ & kOwnsElements);
}

ObjectList::~ObjectList() {
  removeAll();
  // An iterator that outlives its list must not reach back into it.
  if (activeIterator_) activeIterator_->list_ = nullptr;
}

Iterator* ObjectList::newIterator() { return new ObjectListIterator(*this); }

int32_t ObjectList::indexOf(const Object* object) const {
  int32_t i = 0;
  for (Object* e : items_) {
    if (e == object) return i;
    ++i;
  }
  return -1;
}

bool ObjectList::add(Object* object) { return object && items_.append(object); }

bool ObjectList::remove(Object* object) {
  List::Node* node = items_.findNode(object);
  if (!node) return false;
  if (activeIterator_ && activeIterator_->current_ == node) activeIterator_->current_ = node->next;
  items_.removeNode(node);
  return true;
}

void ObjectList::removeAll() {
  if (activeIterator_) activeIterator_->current_ = nullptr;
  List old(std::move(items_));
  if (ownsElements())
    for (Object* e : old) releaseElement(e);
}

bool ObjectList::addSorted(Object* object) {
  if (!object) return false;
  for (List::Node* n = items_.getHead(); n; n = n->next)
    if (n->item->compare(*object) > 0) return items_.insertBefore(n, object) != nullptr;
  return items_.append(object);
}
