#pragma once

#include <cstdint>

#include "params/components/component.h"

class VenueHistoryItem;
class VenueManager;

/// The list of stored venues on the start page ("HistoryList"): its
/// children are the VenueHistoryItems in list order. Owns them as children;
/// GUI thread only.
class VenueHistoryItemCollection : public Component {
  DECLARE_CLASS(VenueHistoryItemCollection, Component)
 public:
  VenueHistoryItemCollection() = default;
  VenueHistoryItemCollection(const VenueHistoryItemCollection& other) = default;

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

 private:
  VenueManager* manager_ = nullptr;
};
