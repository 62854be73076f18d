#pragma once

#include <cstdint>

#include "appshell/lists/itemmodeldefaults.h"
#include "params/components/component.h"

class VenueHistoryItem;
class VenueManager;

/// The list of stored venues on the start page ("HistoryList"): its
/// children are the VenueHistoryItems in list order. It is also the item
/// model a list view shows it through (a row is an entry; a click opens
/// its venue) and the view factory of the entries' forms.
///
/// Owns its items as children; the manager and the attached item view are
/// lent. GUI thread only.
class VenueHistoryItemCollection : public Component, public ItemModelDefaults {
  DECLARE_CLASS(VenueHistoryItemCollection, Component)
 public:
  VenueHistoryItemCollection() = default;
  /// A copy of the component (the items cloned); the same manager; no view.
  VenueHistoryItemCollection(const VenueHistoryItemCollection& other)
      : Component(other), ItemModelDefaults(), manager_(other.manager_) {}

  /// The item-model interface (retained), then as Component.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Component)

  int32_t countItems() const { return countChildren(); }
  /// The item at index (lent), or null.
  VenueHistoryItem* getItem(int32_t index) const;
  /// Appends item (retained) as the last child. False for null.
  bool addItem(VenueHistoryItem* item);
  /// Takes out, terminates and releases every item, first to last.
  void removeAllItems();
  /// A click on the entry at index: the manager opens its venue. False
  /// (nothing done) for an index outside the list or without a manager.
  bool openItem(int32_t index);

  /// The manager that opens the items (lent), or null.
  void setManager(VenueManager* manager) { manager_ = manager; }

  // --- item model: a row is an index into the items; other answers are
  // the neutral ones ---
  int32_t getItemCount() override { return countItems(); }
  /// The entry of the row (its object, retained), or null.
  IUnknown* getItemObject(ItemIndex row) override;
  /// openItem of the row; false for a row that names no entry.
  bool openItem(ItemIndex row) override { return openItem(row.row()); }

  // --- view factory ---
  /// The form name (an entry's "HistoryListItem", the popup's
  /// "VenueInspector") made by the program's forms with data's object as
  /// controller, on bounds when not empty: the new native view (one
  /// reference, the caller's), or null when no such form is entered.
  [[nodiscard]] IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;

 private:
  VenueManager* manager_ = nullptr;
};
