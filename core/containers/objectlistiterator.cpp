/*
 * Walks list nodes in both directions and registers with the list, so that removals can move a
 * registered iterator off a dying node.
 */
#include "core/containers/objectlistiterator.h"

DEFINE_CLASS_ABSTRACT(ObjectListIterator, Iterator, "ObjectListIterator");

ObjectListIterator::ObjectListIterator(ObjectList& list) : list_(&list), current_(list.items_.getHead()) {
  if (!list.activeIterator_) list.activeIterator_ = this;
}

ObjectListIterator::ObjectListIterator(const ObjectListIterator& other)
    : Iterator(other), list_(other.list_), current_(other.current_) {
  // While the source holds the registration, the copy goes without it.
  if (list_ && !list_->activeIterator_) list_->activeIterator_ = this;
}

ObjectListIterator::~ObjectListIterator() {
  if (list_ && list_->activeIterator_ == this) list_->activeIterator_ = nullptr;
}

Object* ObjectListIterator::next() {
  if (!current_) return nullptr;
  Object* e = current_->item;
  current_ = current_->next;
  return e;
}

Object* ObjectListIterator::previous() {
  if (!current_) return nullptr;
  Object* e = current_->item;
  // Stepping back from the head leaves no node; only first() or last() resumes.
  current_ = current_->prev;
  return e;
}
