/*
 * Keeps stored venues as child components, taking one reference for each on entry and ending the
 * item and that reference on removal, and hands a chosen entry to the manager set beforehand.
 */
#include "rooms/venuehistoryitemcollection.h"

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "rooms/venuehistoryitem.h"
#include "rooms/venuemanager.h"

DEFINE_CLASS(VenueHistoryItemCollection, Component, "VenueHistoryItemCollection");

VenueHistoryItem* VenueHistoryItemCollection::getItem(int32_t index) const {
  // The range is tested before getChild is asked. A child of another class yields null, yet still
  // takes up an index and counts in countItems.
  ObjectNode* child = index >= 0 && index < countChildren() ? getChild(index) : nullptr;
  return child && child->canCast(&VenueHistoryItem::kClassInfo) ? static_cast<VenueHistoryItem*>(child) : nullptr;
}

bool VenueHistoryItemCollection::addItem(VenueHistoryItem* item) {
  if (!item) return false;
  item->retain();  // the child's reference
  if (!addChild(item)) {
    item->release();
    return false;
  }
  Message changed{CString(Signals::kChanged)};
  signal(changed);
  return true;
}

void VenueHistoryItemCollection::removeAllItems() {
  while (countChildren() > 0) {
    ObjectNode* child = getChild(0);
    // A refused removal ends the loop, since child 0 would otherwise come round for ever.
    if (!removeChild(child)) break;
    auto first = adoptReference(child);  // the child's reference
    if (first->canCast(&VenueHistoryItem::kClassInfo)) (void)static_cast<VenueHistoryItem*>(child)->terminate();
  }
}

bool VenueHistoryItemCollection::openItem(int32_t index) {
  VenueHistoryItem* item = getItem(index);
  if (!item || !manager_) return false;
  // Holds the item through the call, so a list emptied meanwhile cannot destroy it.
  ObjectReference<VenueHistoryItem> keep(item);
  (void)manager_->openVenue(item);
  return true;
}
