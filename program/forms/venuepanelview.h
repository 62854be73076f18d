#pragma once

#include <cstdint>

#include "appshell/views/usercontrol.h"
#include "core/object/guardedreference.h"
#include "persistence/urls/url.h"
#include "program/forms/historyentryviews.h"

class Venue;
class VenueHistoryItem;
class VenueManager;

/// The venue strip of the main window: a head line "Venues" with the
/// buttons "Rename", "Delete" and "New venue" (asks the new venue's name
/// in a text entry: the current venue is saved, a new one with that name
/// and an empty room takes its place and is stored at once; Cancel makes
/// none) and one row per stored venue (name, speakers, groups; the open
/// venue's counts follow it as it changes; a file that cannot be read
/// shows its file name and "cannot be read"); a click on
/// a row selects and opens that venue (the current one is saved first).
/// The selected venue is the one clicked last, else the one open now; it
/// is highlighted. "Rename" asks for the new name in a text entry and
/// renames its files (a venue open while renamed is opened again under its
/// new name); "Delete" asks in an alert (Yes deletes) and removes its files
/// (deleting the open venue leaves a new "My New Venue" open, and an alert
/// says so, naming it).
/// After each the list is read again, so it always shows what is on disk.
/// When the rows do not fit, the wheel scrolls them a row at a time.
///
/// The manager and its current venue are lent and observed until they go;
/// freed without a word, they read as none (no rows, nothing to open).
/// GUI thread only.
class VenuePanelView : public UserControl {
  DECLARE_CLASS(VenuePanelView, UserControl)
 public:
  static constexpr int32_t kHeadHeight = 28;
  static constexpr int32_t kRowHeight = 22;

  VenuePanelView();
  /// The strip in bounds for manager (lent; null: the process's manager).
  explicit VenuePanelView(const Rect& bounds, VenueManager* manager = nullptr);
  VenuePanelView(const VenuePanelView& other);
  ~VenuePanelView() override;

  /// The "New venue", "Rename" and "Delete" buttons (view coordinates).
  Rect newVenueRect() const;
  Rect renameRect() const;
  Rect deleteRect() const;
  /// The row of the stored venue at index (view coordinates; it lies
  /// above the rows shown when scrolled past, below the strip when the list
  /// is long).
  Rect rowRect(int32_t index) const;
  /// The stored venue's row under p, or -1.
  int32_t rowAt(const Point& p) const;
  /// The selected venue's row, or -1.
  int32_t getSelectedRow() const;
  /// The first row shown (0 until the wheel scrolls a long list).
  int32_t getFirstRow() const { return firstRow_; }

  /// Asks the new venue's name and opens it; false when canceled.
  bool newVenue();
  /// Renames / deletes the selected venue after asking (see the class
  /// comment); false when nothing was renamed / deleted.
  bool renameSelected();
  bool deleteSelected();

  void draw(const DrawEvent& event) override;
  /// A button or a row: done, true; elsewhere false.
  bool onMouseDown(const MouseEvent& event) override;
  /// The wheel scrolls the rows when they overflow (true); else false.
  bool onWheel(GuiEvent& event) override;
  void onSize(const Point& size) override;
  void notify(ISubject* subject, IMessage& message) override;

  /// The entry views shown (the history's forms, in row order).
  const HistoryEntryViews& getEntryViews() const { return entries_; }

 private:
  /// The history's item model (retained), or null once the manager is gone.
  ObjectReference<IItemModel> model() const;
  VenueHistoryItem* itemAt(int32_t row) const;
  VenueHistoryItem* selectedItem() const;
  /// Makes the entry views the list needs and places them on their rows.
  void updateEntries();
  int32_t rowOfUrl(const Url& url) const;
  int32_t countRows() const;
  int32_t lastFirstRow() const;
  void listChanged();

  // Both observed, never held: each reads null once freed (the venue goes
  // with its manager).
  GuardedReference<VenueManager> manager_;
  GuardedReference<Venue> venue_;  // the manager's current venue
  Url selected_;                   // the venue file clicked last (empty: none)
  int32_t firstRow_ = 0;
  HistoryEntryViews entries_;
};
