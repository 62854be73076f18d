#pragma once

#include <string>

#include "appshell/views/usercontrol.h"
#include "core/object/guardedreference.h"
#include "core/object/objectreference.h"
#include "platform/gui/graphics/color.h"

class StartChoiceView;
class Venue;
class VenueManager;

/// The main window: the speaker list (SpeakerListView) on the left and,
/// beside it, the current venue's room canvas (the venue's "RoomEditView",
/// showing the active room) under a head. Its first line names the open
/// venue and holds the buttons "Wi-Fi setup" (opens or closes the Wi-Fi
/// setup window), "Group settings" (switches the active room's group
/// inspector, its "viewGroupInspector") and "New room" (asks the room's
/// name in a text entry, then the venue's "New" command; Cancel makes
/// none). Its second line has one tab per room of the venue: a click on a
/// tab shows that room, a click on the active room's tab asks its new name,
/// and a tab's "x" closes its room (the venue's "closeRoom" command of it). Speakers dragged from the
/// list into the canvas are placed in the room; inside it they move. Under
/// the list the venue strip (VenuePanelView) lists the stored venues to open
/// and makes new ones. Until the manager shows a venue (one is opened or
/// made), the start choice (StartChoiceView) takes the canvas's place and
/// the keys the window gets; a window made for a venue without a manager
/// shows that venue at once.
///
/// The window resizes down to kMinWidth x kMinHeight, at which everything
/// still shows whole: the list's column takes a share of the width between
/// kMinListWidth and kMaxListWidth (kListWidth at the first size), the room
/// area the rest; the venue strip takes a share of the height below the
/// list; every pane follows the window's size.
///
/// The list, the strip and the shown page are children of its native view;
/// it holds the page not shown. Observes the venue and the manager (lent)
/// until they go. GUI thread only.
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
  /// The head: the venue's line, then the rooms' tabs.
  static constexpr int32_t kHeadHeight = 68;
  static constexpr int32_t kTabsTop = 36;
  static constexpr int32_t kTabWidth = 160;
  /// The shown room's tab; the others have the window's background.
  static constexpr uint32_t kActiveTabColor = Color::make(0x3D, 0x55, 0x75);
  /// The venue strip's height at the first size (at the bottom of the
  /// list's column), and its bounds.
  static constexpr int32_t kVenuesHeight = 150;
  static constexpr int32_t kMaxVenuesHeight = 260;
  /// The canvas's background (colour word): placed speakers' cards are lighter.
  static constexpr uint32_t kCanvasColor = 0xFFCDD3DAu;

  MainWindowView();
  /// The window in bounds for venue (lent; null: the manager's current
  /// venue) and manager (lent; null: the process's manager when no venue
  /// is given, else none).
  explicit MainWindowView(const Rect& bounds, Venue* venue = nullptr, VenueManager* manager = nullptr);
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
  /// The tab of the venue's room at index, and its "x" (view coordinates).
  Rect tabRect(int32_t index) const;
  Rect tabCloseRect(int32_t index) const;
  /// Asks the new room's name and adds it as the active room; false when
  /// canceled or no venue shows.
  bool newRoom();
  /// Asks the new name of the active room; false when canceled.
  bool renameActiveRoom();
  /// Closes the venue's room at index through its "closeRoom" command;
  /// false when there is no such room.
  bool closeRoom(int32_t index);
  /// Where the speaker list lies (view coordinates).
  Rect listRect() const;
  /// The list column's width for a window width: the canvas keeps 520
  /// until the list reaches its widest.
  static int32_t listWidthFor(int32_t width);
  /// The venue strip's height for a window height (22 in 100 of it).
  static int32_t venuesHeightFor(int32_t height);
  /// The canvas's native view (lent), or null when the venue made none.
  INativeView* getCanvas() const { return canvas_.get(); }
  /// The start choice (lent) while it shows, else null.
  StartChoiceView* getStartChoice() const;

  void draw(const DrawEvent& event) override;
  /// Lays the panes out for the new size.
  void onSize(const Point& size) override;
  bool onMouseDown(const MouseEvent& event) override;
  /// Keys go to the start choice while it shows.
  bool onKeyDown(GuiEvent& event) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  /// Takes the list's title (the window title) over.
  void takeTitle();
  /// Puts the start choice or the canvas in the room area, as the manager shows.
  void showPage();
  bool isShowingVenue() const;
  int32_t countTabs() const;
  void drawTabs(IGraphics& g);
  /// Puts the panes where the size wants them.
  void layOut();

  GuardedReference<Venue> venue_;           // observed; reads null once the venue is freed
  GuardedReference<VenueManager> manager_;  // observed; reads null once the manager is freed
  INativeView* list_ = nullptr;             // lent: a child
  ObjectReference<INativeView> canvas_;     // a child while shown
  ObjectReference<INativeView> start_;      // a child while shown
  StartChoiceView* startChoice_ = nullptr;  // lent: start_'s control
  INativeView* venues_ = nullptr;           // lent: a child
};
