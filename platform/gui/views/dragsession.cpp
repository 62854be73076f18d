/*
 * Keeps a reference on each added item until the session dies; getItem lends the pointer without
 * retaining it.
 */
#include "platform/gui/views/dragsession.h"

DragSession::~DragSession() {
  for (IUnknown* item : items_) item->release();
}

IUnknown* DragSession::getItem(int32_t index) const {
  if (index < 0 || index >= countItems()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

void DragSession::addItem(IUnknown* item) {
  if (!item) return;
  item->retain();
  items_.push_back(item);
}
