#pragma once

#include <string>

#include "appshell/views/usercontrol.h"

class Venue;

/// The main window: the speaker list (SpeakerListView) on the left and,
/// beside it, the current venue's room canvas (the venue's "RoomEditView",
/// showing the active room) under a head line with the room's name and the
/// buttons "Wi-Fi setup" (opens or closes the Wi-Fi setup window),
/// "Group settings" (switches the active room's group inspector, its
/// "viewGroupInspector") and "New room" (the venue's "New" command). Speakers dragged from the
/// list into the canvas are placed in the room; inside it they move. Under
/// the list the venue strip (VenuePanelView) lists the stored venues to open
/// and makes new ones; while the window shows, the manager shows the venue,
/// so its autosave keeps the venue's changes on disk.
///
/// The window resizes down to kMinWidth x kMinHeight, at which everything
/// still shows whole: the list's column takes a share of the width between
/// kMinListWidth and kMaxListWidth (kListWidth at the first size), the
/// canvas the rest; the venue strip takes a share of the height below the
/// list; every pane follows the window's size.
///
/// The list and the canvas are children of its native view. Observes the
/// venue (lent) until either goes. GUI thread only.
class MainWindowView : public UserControl {
  DECLARE_CLASS(MainWindowView, UserControl)
 public:
  /// The window's first size.
  static constexpr int32_t kWidth = 1180;
  static constexpr int32_t kHeight = 680;
  /// The smallest size it takes.
  static constexpr int32_t kMinWidth = 1000;
  static constexpr int32_t kMinHeight = 560;
  /// The list's column: its width at the first size, and its bounds.
  static constexpr int32_t kListWidth = 660;
  static constexpr int32_t kMinListWidth = 520;
  static constexpr int32_t kMaxListWidth = 840;
  static constexpr int32_t kHeadHeight = 36;
  /// The venue strip's height at the first size (at the bottom of the
  /// list's column), and its bounds.
  static constexpr int32_t kVenuesHeight = 150;
  static constexpr int32_t kMaxVenuesHeight = 260;
  /// The canvas's background (colour word): placed speakers' cards are lighter.
  static constexpr uint32_t kCanvasColor = 0xFFCDD3DAu;

  MainWindowView();
  /// The window in bounds for venue (lent; null: the venue manager's).
  explicit MainWindowView(const Rect& bounds, Venue* venue = nullptr);
  MainWindowView(const MainWindowView& other);
  ~MainWindowView() override;

  /// Where the room canvas lies (view coordinates).
  Rect canvasRect() const;
  /// The "New room" button (view coordinates).
  Rect newRoomRect() const;
  /// The "Group settings" button (view coordinates).
  Rect groupSettingsRect() const;
  /// The "Wi-Fi setup" button (view coordinates).
  Rect wifiSetupRect() const;
  /// Where the venue strip lies (view coordinates).
  Rect venuesRect() const;
  /// Where the speaker list lies (view coordinates).
  Rect listRect() const;
  /// The list column's width for a window width: the canvas keeps 520
  /// until the list reaches its widest.
  static int32_t listWidthFor(int32_t width);
  /// The venue strip's height for a window height (22 in 100 of it).
  static int32_t venuesHeightFor(int32_t height);
  /// The canvas's native view (lent), or null when the venue made none.
  INativeView* getCanvas() const { return canvas_; }

  void draw(const DrawEvent& event) override;
  /// Lays the panes out for the new size.
  void onSize(const Point& size) override;
  bool onMouseDown(const MouseEvent& event) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  /// Takes the list's title (the window title) over.
  void takeTitle();
  /// Puts the panes where the size wants them.
  void layOut();

  Venue* venue_ = nullptr;         // lent, observed
  INativeView* list_ = nullptr;    // lent: a child
  INativeView* canvas_ = nullptr;  // lent: a child
  INativeView* venues_ = nullptr;  // lent: a child
};
