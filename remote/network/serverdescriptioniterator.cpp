/*
 * Walks a network list by index and yields the descriptions of its items. The collection and
 * position_ are the whole state; first, last, next and previous each move position_ through seek,
 * which passes over children without a description. The list is asked again on every call, so its
 * current length decides when the walk is done.
 */
#include "remote/network/serverdescriptioniterator.h"

#include "remote/network/networkitem.h"
#include "remote/network/networkitemcollection.h"

DEFINE_CLASS(ServerDescriptionIterator, Iterator, "ServerDescriptionIterator");

ServerDescriptionIterator::ServerDescriptionIterator(NetworkItemCollection* collection) : collection_(collection) {
  first();
}

int32_t ServerDescriptionIterator::count() const { return collection_ ? collection_->countChildren() : 0; }

Object* ServerDescriptionIterator::at(int32_t index) const {
  NetworkItem* item = collection_ ? collection_->getItem(index) : nullptr;
  return item ? item->getDescription() : nullptr;
}

// Going backward the search can end at -1, going forward at count(); done treats both as the end.
// On an empty list last calls seek(-1, -1), which returns -1 at once.
int32_t ServerDescriptionIterator::seek(int32_t index, int32_t step) const {
  while (index >= 0 && index < count() && !at(index)) index += step;
  return index;
}

bool ServerDescriptionIterator::done() const { return position_ < 0 || position_ >= count(); }

void ServerDescriptionIterator::first() { position_ = seek(0, 1); }

void ServerDescriptionIterator::last() { position_ = seek(count() - 1, -1); }

Object* ServerDescriptionIterator::next() {
  if (done()) return nullptr;
  Object* current = at(position_);
  position_ = seek(position_ + 1, 1);
  return current;
}

Object* ServerDescriptionIterator::previous() {
  if (done()) return nullptr;
  Object* current = at(position_);
  position_ = seek(position_ - 1, -1);
  return current;
}
