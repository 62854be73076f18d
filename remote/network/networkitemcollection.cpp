/*
 * Keeps network items as child nodes and serves them to a list by row. collectItems applies the
 * filter and records the accepted items in visible_; the row-based calls then look up visible_,
 * not the children, so a row number has meaning only against the latest collection. Insertions,
 * removals and filter changes signal "changed", after which the rows need collecting again.
 */
#include "remote/network/networkitemcollection.h"

#include "core/signals/message.h"
#include "remote/network/networkitem.h"
#include "remote/network/networkpresentationmanager.h"

DEFINE_CLASS(NetworkItemCollection, Component, "NetworkItemCollection");

NetworkItemCollection::NetworkItemCollection(const String& name) : Component(name, String()) {}

NetworkItemCollection::NetworkItemCollection(const NetworkItemCollection& other)
    : Component(other), ItemModelDefaults(), filter_(other.filter_) {
  // The copy shares the filter but must register itself, or it would miss the filter's changes.
  // visible_ is not copied, so its rows lead nowhere until collectItems runs.
  if (filter_) addObserverOf(filter_.get(), asObserver());
}

NetworkItemCollection::~NetworkItemCollection() {
  // The observer is taken off while filter_ still holds the filter; after the reset there would be
  // no pointer to remove it from.
  if (filter_) removeObserverOf(filter_.get(), asObserver());
  visible_.clear();
  filter_.reset();
}

tresult NetworkItemCollection::queryInterface(const UID& iid, void** out) {
  return provideInterface<IItemModel>(this, iid, out) ? kResultOk : Component::queryInterface(iid, out);
}

NetworkItem* NetworkItemCollection::getItem(int32_t index) const {
  ObjectNode* child = getChild(index);
  // A child of another class gives null, so loops over the children have to expect gaps.
  return child && child->canCast(&NetworkItem::kClassInfo) ? static_cast<NetworkItem*>(child) : nullptr;
}

void NetworkItemCollection::signalListChanged() {
  Message changed{CString(Signals::kChanged)};
  signal(changed);
}

bool NetworkItemCollection::insertItem(NetworkItem* item, int32_t index) {
  bool inserted = false;
  // An item that belongs to a list already stays there, whichever way it
  // would be added: taking it over would leave its old list pointing at it.
  if (item && !item->getParent()) {
    // This reference is meant for the list. On success it is detached and stays with the child
    // list; on failure held releases it and the count is as before.
    ObjectReference<NetworkItem> held(item);
    const int32_t count = countChildren();
    // With three children, an index of -1, 3 or 7 appends, while 1 goes to insertChild.
    inserted = index < 0 || index >= count ? addChild(item) : insertChild(index, item);
    if (inserted) (void)held.detach();  // the list's reference now
  }
  signalListChanged();
  return inserted;
}

NetworkItem* NetworkItemCollection::findItem(int32_t serverId) const {
  for (int32_t i = 0; i < countChildren(); ++i)
    if (NetworkItem* item = getItem(i); item && item->getDescription()->serverId == serverId) return item;
  return nullptr;
}

ObjectReference<NetworkItem> NetworkItemCollection::removeItem(NetworkItem* item) {
  // Null or an item that is not a child here gives an empty reference, and no signal is sent.
  if (!item || getChildIndex(item) < 0) return nullptr;
  // The row entry goes first, so that no row leads to an item that has left the list.
  std::erase(visible_, item);
  (void)removeChild(item);
  auto reference = adoptReference(item);  // the list's reference, handed over
  signalListChanged();
  return reference;
}

void NetworkItemCollection::removeAll() {
  // The count is read afresh on each round because a signal's receivers may change the list. Three
  // items give three signals, each sent while the removed item is still held.
  while (countChildren() > 0) {
    ObjectNode* first = getChild(0);
    std::erase(visible_, static_cast<NetworkItem*>(first));
    (void)removeChild(first);
    auto reference = adoptReference(first);
    signalListChanged();
  }
}

void NetworkItemCollection::setFilter(IItemFilter* filter) {
  // The old filter is left before assign replaces it; afterwards filter_ would name the new one. A
  // null filter is allowed and lets every item through.
  if (filter_) removeObserverOf(filter_.get(), asObserver());
  filter_.assign(filter);
  if (filter_) addObserverOf(filter_.get(), asObserver());
  signalListChanged();
}

void NetworkItemCollection::collectItems(std::vector<ObjectReference<IObject>>& out) {
  // visible_ and out grow in step, so with an empty out on entry row n is the same item in both.
  // If the filter rejects B among A, B and C, row 1 is C although its child index is 2.
  visible_.clear();
  for (int32_t i = 0; i < countChildren(); ++i) {
    NetworkItem* item = getItem(i);
    if (!item) continue;
    IObject* object = static_cast<IObject*>(item);
    if (filter_ && !filter_->accept(object)) continue;
    visible_.push_back(item);
    out.emplace_back(object);
  }
}

NetworkItem* NetworkItemCollection::visibleAt(ItemIndex row) const {
  const int32_t index = row.row();
  // A row from before a removal can lie past the end; it gives null, which the callers turn into
  // false or null.
  if (index < 0 || index >= static_cast<int32_t>(visible_.size())) return nullptr;
  return visible_[static_cast<size_t>(index)];
}

IImage* NetworkItemCollection::getItemIcon(ItemIndex row) {
  NetworkItem* item = visibleAt(row);
  return item ? item->getIcon() : nullptr;
}

bool NetworkItemCollection::openItem(ItemIndex row) {
  NetworkItem* item = visibleAt(row);
  if (!item) return false;
  ObjectReference<NetworkItem> keep(item);  // open may take it off the list
  item->open();
  return true;
}

bool NetworkItemCollection::editCell(ItemIndex row, int32_t, const EditInfo&, const GuiEvent* event) {
  NetworkItem* item = visibleAt(row);
  if (!item) return false;
  // As in openItem, the reference keeps the item alive should its handler take it off the list.
  ObjectReference<NetworkItem> keep(item);
  item->handleCellEvent(event);
  return true;
}

IUnknown* NetworkItemCollection::getItemObject(ItemIndex row) {
  NetworkItem* item = visibleAt(row);
  if (!item || !item->canDrag()) return nullptr;
  return retainOf(static_cast<IObject*>(item));
}

bool NetworkItemCollection::queryItem(ItemIndex row, int32_t number) {
  NetworkItem* item = visibleAt(row);
  // An item that has no manager set answers false here.
  NetworkPresentationManager* manager = item ? item->getManager() : nullptr;
  return manager && manager->itemQueryHook(item, number);
}

bool NetworkItemCollection::noticeItem(ItemIndex row, int32_t number) {
  NetworkItem* item = visibleAt(row);
  if (NetworkPresentationManager* manager = item ? item->getManager() : nullptr)
    (void)manager->itemNoticeHook(item, number);
  return false;
}

void NetworkItemCollection::notify(ISubject* subject, IMessage& message) {
  if (filter_ && messageHasId(message, Signals::kChanged)) {
    // The filter's identity, as the signal handler names it.
    auto filterIdentity = queryReference<IUnknown>(filter_.get());
    auto subjectIdentity = queryReference<IUnknown>(subject);
    if (filterIdentity && filterIdentity == subjectIdentity) {
      signalListChanged();
      return;
    }
  }
  Component::notify(subject, message);
}
