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
/// The list and the canvas are children of its native view. Observes the
/// venue (lent) until either goes. GUI thread only.
class MainWindowView : public UserControl {
  DECLARE_CLASS(MainWindowView, UserControl)
 public:
  static constexpr int32_t kListWidth = 660;
  static constexpr int32_t kHeadHeight = 36;
  /// The venue strip's height, at the bottom of the list's column.
  static constexpr int32_t kVenuesHeight = 150;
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
  /// The canvas's native view (lent), or null when the venue made none.
  INativeView* getCanvas() const { return canvas_; }

  void draw(const DrawEvent& event) override;
  bool onMouseDown(const MouseEvent& event) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  /// Takes the list's title (the window title) over.
  void takeTitle();

  Venue* venue_ = nullptr;         // lent, observed
  INativeView* list_ = nullptr;    // lent: a child
  INativeView* canvas_ = nullptr;  // lent: a child
  INativeView* venues_ = nullptr;  // lent: a child
};
