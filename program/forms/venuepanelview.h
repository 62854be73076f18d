#pragma once

#include <cstdint>

#include "appshell/views/usercontrol.h"

class VenueManager;

/// The venue strip of the main window: a head line "Venues" with a
/// "New venue" button (the manager's "File"/"New": the current venue is
/// saved, a new one with an empty room takes its place) and one row per
/// stored venue (name, speakers, groups); a click on a row opens that
/// venue (the current one is saved first). After either the list is read
/// again, so it always shows what is on disk.
///
/// The manager is lent and observed until it goes. GUI thread only.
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

  /// The "New venue" button (view coordinates).
  Rect newVenueRect() const;
  /// The row of the stored venue at index (view coordinates; it may lie
  /// below the strip when the list is long).
  Rect rowRect(int32_t index) const;
  /// The stored venue's row under p, or -1.
  int32_t rowAt(const Point& p) const;

  void draw(const DrawEvent& event) override;
  /// "New venue" or a row: done, true; elsewhere false.
  bool onMouseDown(const MouseEvent& event) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  VenueManager* manager_ = nullptr;  // lent, observed
};
