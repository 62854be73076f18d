#pragma once

#include "appshell/views/usercontrol.h"
#include "core/object/guardedreference.h"

class NativeView;
class VenueHistoryItem;

/// The form "HistoryListItem": one entry of a list of stored venues, made
/// by the venue history's view factory with the entry as controller. It
/// draws the entry's line (VenueHistoryItem::describe: the name with its
/// speakers and groups, or the file name and "cannot be read") over what
/// the list draws beneath it (the row and its highlight are the list's),
/// and draws again when the entry signals a change. Presses are left to
/// the list beneath; the wheel is handed to the list, which scrolls.
///
/// Watches its entry without holding it (an entry lives until the history
/// is read again): once it is gone the view draws nothing and has no
/// controller. GUI thread only.
class HistoryListItemView : public UserControl {
  DECLARE_CLASS_ABSTRACT(HistoryListItemView, UserControl)
 public:
  static constexpr float kFontSize = 11.f;

  /// The entry view of item (lent, watched; null: an empty row) in bounds.
  HistoryListItemView(VenueHistoryItem* item, const Rect& bounds);
  ~HistoryListItemView() override;

  /// The form's maker: the view of controller (a VenueHistoryItem, lent;
  /// anything else: an empty row), count 1 for the caller; null when it
  /// cannot be made.
  static NativeView* make(IUnknown* controller);

  /// The entry while it lives (lent), else null.
  VenueHistoryItem* getItem() const { return item_.get(); }
  /// The entry's scripting object (lent), or null once it is gone.
  IUnknown* getController() override;

  void draw(const DrawEvent& event) override;
  /// Hands the wheel to the parent view, in its coordinates: its answer.
  bool onWheel(GuiEvent& event) override;
  /// The entry's "changed": draws again; its "destroyed": forgets it.
  void notify(ISubject* subject, IMessage& message) override;

 private:
  GuardedReference<VenueHistoryItem> item_;
};
