#pragma once

#include <cstdint>
#include <vector>

#include "appshell/lists/itemmodeldefaults.h"
#include "core/object/objectreference.h"
#include "params/components/component.h"
#include "remote/network/iitemfilter.h"

class NetworkItem;

/// The network browser's list of items, and the item model through which a
/// list view shows it. The items are the collection's children; an
/// optional filter decides which of them the view sees (the visible items,
/// rebuilt by collectItems). Every change of the list, and every "changed"
/// of the filter, signals "changed" to the collection's observers at once.
///
/// Owns one reference to each item (as its children) and to the filter. The
/// visible items are lent: an item leaves them when it leaves the list. The
/// attached item view is lent. GUI thread only.
class NetworkItemCollection : public Component, public ItemModelDefaults {
  DECLARE_CLASS(NetworkItemCollection, Component)
 public:
  /// Empty name (the class factory).
  NetworkItemCollection() : NetworkItemCollection(String()) {}
  /// A collection named name: no items, no filter.
  explicit NetworkItemCollection(const String& name);
  /// A copy of the component (the items cloned); the same filter, observed
  /// again; no visible items, no view.
  NetworkItemCollection(const NetworkItemCollection& other);
  /// Stops observing the filter and releases it, then the items.
  ~NetworkItemCollection() override;

  /// IItemModel (retained), then as Component.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Component)

  // --- the items ---
  int32_t countItems() const { return countChildren(); }
  /// The item at index (lent), or null.
  NetworkItem* getItem(int32_t index) const;
  /// Adds item (retained) at index; an index below 0 or not below the count
  /// appends. An item that already has a parent is left where it is
  /// (false). Either way the collection signals "changed".
  bool insertItem(NetworkItem* item, int32_t index);
  /// The first item whose description has serverId (lent), or null.
  NetworkItem* findItem(int32_t serverId) const;
  /// Takes item out of the list (its parent link cleared), signals
  /// "changed" and answers the list's reference to it; empty (and no
  /// signal) when it is none of the items.
  [[nodiscard]] ObjectReference<NetworkItem> removeItem(NetworkItem* item);
  /// Removes and releases the items, first to last, one "changed" each.
  void removeAll();

  /// Replaces the filter: stops observing the old one and releases it,
  /// retains filter (may be null) and observes it, then signals "changed".
  void setFilter(IItemFilter* filter);
  IItemFilter* getFilter() const { return filter_.get(); }

  /// Rebuilds the visible items: every item the filter accepts (all without
  /// one), in list order; each also goes to out as its IObject (retained).
  void collectItems(std::vector<ObjectReference<IObject>>& out);
  /// The visible items since the last collectItems (lent).
  const std::vector<NetworkItem*>& getVisibleItems() const { return visible_; }

  // --- item-model answers: a row is an index into the visible items; a row
  // that names no visible network item gets the negative answer; the
  // answers not listed are the neutral ones of ItemModelDefaults ---
  int32_t getItemCount() override { return static_cast<int32_t>(visible_.size()); }
  /// The item's icon (lent), or null.
  IImage* getItemIcon(ItemIndex row) override;
  /// The item's open; true when there is an item.
  bool openItem(ItemIndex row) override;
  bool removeItem(ItemIndex) override { return false; }
  /// The item's handleCellEvent with event; true when there is an item.
  bool editCell(ItemIndex row, int32_t column, const EditInfo& info, const GuiEvent* event) override;
  /// For dragging: the item's IObject (retained) when its canDrag agrees.
  IUnknown* getItemObject(ItemIndex row) override;
  /// The manager's itemQueryHook with the item and number; false without
  /// an item or a manager.
  bool queryItem(ItemIndex row, int32_t number);
  /// The manager's itemNoticeHook with the item and number. Always false.
  bool noticeItem(ItemIndex row, int32_t number);

  /// "changed" from the filter: the collection signals "changed".
  void notify(ISubject* subject, IMessage& message) override;

 private:
  NetworkItem* visibleAt(ItemIndex row) const;
  void signalListChanged();

  ObjectReference<IItemFilter> filter_;
  std::vector<NetworkItem*> visible_;
};
