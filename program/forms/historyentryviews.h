#pragma once

#include <cstdint>
#include <vector>

#include "core/object/guardedreference.h"
#include "core/object/objectreference.h"
#include "platform/gui/items/iitemmodel.h"
#include "platform/guivalues/rect.h"

class NativeView;
class VenueHistoryItem;
class VenueHistoryItemCollection;

/// The entries a list of stored venues shows (the venue strip, the start
/// choice): views of the venue history's item model. Each entry is the
/// history's form VenueHistoryItem::kListItemForm, made by the history's
/// view factory with the entry as controller and placed as a child of the
/// list's native view; an entry is opened by its row through the model.
/// The list draws the rows beneath the entries (their colour, the
/// highlight).
///
/// Holds nothing: the views are the list's children (lent here, and taken
/// out again by update and clear), the entries are watched. GUI thread only.
class HistoryEntryViews {
 public:
  /// The item model of history (retained), or null for none.
  static ObjectReference<IItemModel> modelOf(VenueHistoryItemCollection* history);
  /// The entry the model hands out for row (lent: the history owns it), or
  /// null for a row outside the list.
  static VenueHistoryItem* itemAt(IItemModel* model, int32_t row);
  /// Opens the entry of row through the model; false (nothing opened) for
  /// a row outside the list or a null model.
  static bool open(IItemModel* model, int32_t row);

  /// Makes the entry views of the model rows rows (in that order) under
  /// parent, unless the views shown are already theirs. A row the model
  /// answers no entry for gets none. Null parent or model: no views.
  void update(NativeView* parent, IItemModel* model, const std::vector<int32_t>& rows);
  /// Takes every entry view out of parent.
  void clear(NativeView* parent);

  int32_t count() const { return static_cast<int32_t>(entries_.size()); }
  /// The view of the index-th entry (lent), or null.
  NativeView* viewAt(int32_t index) const;
  /// The model row of the index-th entry, or -1.
  int32_t rowAt(int32_t index) const;
  /// Places the index-th entry's view at frame (parent coordinates; an
  /// empty frame hides it and leaves presses to the list).
  void place(int32_t index, const Rect& frame);

 private:
  struct Entry {
    NativeView* view = nullptr;  // lent: the parent's child
    int32_t row = -1;
    GuardedReference<VenueHistoryItem> item;
  };
  std::vector<Entry> entries_;
};
