/*
 * Keeps the entries of stored venues as children and offers them to a list view as rows.
 * References are passed by hand: addItem takes one for the child link, removeAllItems gives it
 * back, and getItemObject adds one for its caller. A click on a row goes through getItem to the
 * manager.
 */
#include "rooms/files/venuehistoryitemcollection.h"

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/views/nativeview.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuemanager.h"

DEFINE_CLASS(VenueHistoryItemCollection, Component, "VenueHistoryItemCollection");

tresult VenueHistoryItemCollection::queryInterface(const UID& iid, void** out) {
  return provideInterface<IItemModel>(this, iid, out) ? kResultOk : Component::queryInterface(iid, out);
}

VenueHistoryItem* VenueHistoryItemCollection::getItem(int32_t index) const {
  ObjectNode* child = index >= 0 && index < countChildren() ? getChild(index) : nullptr;
  // A child of another class gives null, though it still counts as a row in countItems.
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
    // Child 0 is taken each time because the others move up. If it cannot be removed, the loop has
    // to end, or it would try the same child forever.
    if (!removeChild(child)) break;
    auto first = adoptReference(child);  // the child's reference
    // The adopted reference keeps the item alive through terminate and is released at the end of
    // the pass.
    if (first->canCast(&VenueHistoryItem::kClassInfo)) (void)static_cast<VenueHistoryItem*>(child)->terminate();
  }
}

bool VenueHistoryItemCollection::openItem(int32_t index) {
  VenueHistoryItem* item = getItem(index);
  if (!item || !manager_) return false;
  // Opening a venue may change the list, so the entry is held until openVenue returns.
  ObjectReference<VenueHistoryItem> keep(item);
  (void)manager_->openVenue(item);
  return true;
}

IUnknown* VenueHistoryItemCollection::getItemObject(ItemIndex row) {
  VenueHistoryItem* item = getItem(row.row());
  return item ? retainOf(static_cast<IObject*>(item)) : nullptr;
}

IUnknown* VenueHistoryItemCollection::createView(const CString& name, const Variant& data, const Rect& bounds) {
  NativeView* view = FormFactory::instance().createForm(name.str(), data.asObject());
  if (!view) return nullptr;
  // Empty bounds leave the form at the size it was made with.
  if (bounds.getWidth() > 0 && bounds.getHeight() > 0) view->setSize(bounds);
  return static_cast<INativeView*>(view);
}
