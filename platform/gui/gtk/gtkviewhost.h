#pragma once
// A GtkDrawingArea showing a tree of native views: the tree paints through
// the cairo drawing of the views (the code that renders them to PNG) into
// an image the host keeps (GtkBackingStore). A frame paints only what the
// views damaged since the last one (NativeView::getDamage, collected as a
// ViewDamage): clipped to it, the views outside it not asked to draw, and
// the screen gets only the tiles it touched (a resize or a new scale
// paints everything). Presses, drags, moves, wheel turns and touches reach
// the view under the pointer (a press not taken there goes on to its
// parents; the view that took it keeps the pointer until the release).
// While GtkDragDriver detects or runs a drag of a press, it takes the
// pointer's moves and release; Escape breaks a running drag off. A press
// gives the view under the pointer the focus: keys go to it (InputRouter:
// then its parents, then the command table), but for Tab, which moves the
// keyboard between the window's widgets (and, where asked, Escape and
// Ctrl+W that nothing took, which close its window). The secondary button asks the
// views under the pointer for their context menu (no press reaches them)
// and shows what they filled as a popover menu at the pointer. While no
// press is under way, the pointer's moves ask the view under it, then its
// parents, for a tooltip (TooltipEvent: show on entering a view, update
// inside it, hide on leaving), which the area shows as its own; the view
// the pointer leaves (for another, or off the area) hears a MouseEvent of
// type kLeft, and leaving the area takes the tooltip away. Input is
// handed to the run loop as input of its next pass, so view handlers never
// run inside GLib's dispatch.
//
// Owns one reference to the root view, one to the focused view, one to the
// view whose tooltip is asked for, one to the view last under the pointer,
// the image of the area with its tiles, and one to the widget (its floating
// reference, sunk: a container the widget is put into takes its own).
// GUI thread only.

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/gtk/gobjecthandle.h"
#include "platform/gui/gtk/gtkbackingstore.h"
#include "platform/gui/views/viewdamage.h"
#include "platform/guivalues/point.h"
#include "platform/text/objectreference.h"

class GtkMenuModel;
class IMenu;
class NativeView;  // complete where the host is made and destroyed
struct KeyEvent;

class GtkViewHost {
 public:
  /// Hosts root (retained; made a window of scale 1, sized to the area).
  /// The area asks for root's size, or for root's minimum size
  /// (INativeView::kMinimumSize) when it has one: its window may then
  /// shrink to that (see fitWindow).
  explicit GtkViewHost(NativeView* root);
  ~GtkViewHost();
  GtkViewHost(const GtkViewHost&) = delete;
  GtkViewHost& operator=(const GtkViewHost&) = delete;

  GtkWidget* widget() const { return area_.get(); }
  NativeView* root() const { return root_.get(); }
  /// Gives window (lent; it holds the area, besides extra height above or
  /// below it) the root's first size as its default size.
  void fitWindow(GtkWindow* window, int extra) const;

  /// With state, Escape and Ctrl+W that neither a view nor a command took
  /// close the window the area is in (GtkCloseKeys); off at first (the
  /// main window's keys close nothing).
  void setClosesWindow(bool state) { closesWindow_ = state; }
  /// Collects the damage of the tree's views and queues a frame when a
  /// view was invalidated, redrawn, added, removed, moved or resized (where
  /// it shows) and no frame is queued yet; true when it queued one.
  bool syncInvalidation();
  /// What the area's snapshot calls: paints the damage collected (all of
  /// it on the first frame, a resize or a new scale) into the image and
  /// appends its tiles, then the drag's icon, to snapshot (lent).
  void snapshot(GtkSnapshot* snapshot);
  /// The view of the tree under p (root coordinates): the deepest child
  /// whose rectangle holds it, else the root. Lent.
  NativeView* findViewAt(Point p) const;
  /// The modifier keys held in state as the views read them, the same for
  /// keys (KeyEvent) and the mouse (MouseEvent::kModifierKeys): Shift,
  /// Ctrl, Alt, and Super or Meta as KeyEvent::kMeta. No button bits.
  static uint32_t modifiersOf(GdkModifierType state);
  /// Frames counted so far (snapshots of the area).
  int64_t countPaints() const { return paints_; }
  /// The rectangles (root coordinates) the last frame that painted
  /// anything painted.
  const std::vector<Rect>& getLastDamage() const { return lastDamage_; }
  /// The image's tiles made anew so far, and by the last frame (root
  /// coordinates): tiles nothing was painted on are not.
  int64_t countTilesMade() const { return store_.countTilesMade(); }
  const std::vector<Rect>& getLastTiles() const { return store_.lastTiles(); }
  /// The view keys go to (lent): the one last pressed while it is on the
  /// window, else the root.
  NativeView* getFocus() const;
  /// The context menu shown now (lent), or null.
  GtkPopover* getContextMenu() const { return contextMenu_; }
  /// The model of the context menu shown last (lent; kept until the next
  /// one, so a late choice still runs), or null.
  GtkMenuModel* getContextModel() const { return contextModel_.get(); }

 private:
  static void onResize(GtkDrawingArea* area, int width, int height, gpointer self);
  static void onDragBegin(GtkGestureDrag* gesture, double x, double y, gpointer self);
  static void onDragUpdate(GtkGestureDrag* gesture, double dx, double dy, gpointer self);
  static void onDragEnd(GtkGestureDrag* gesture, double dx, double dy, gpointer self);
  static void onMotion(GtkEventControllerMotion* motion, double x, double y, gpointer self);
  static void onLeave(GtkEventControllerMotion* motion, gpointer self);
  static gboolean onScroll(GtkEventControllerScroll* scroll, double dx, double dy, gpointer self);
  static gboolean onKeyPressed(GtkEventControllerKey* keys, guint keyval, guint keycode, GdkModifierType state,
                               gpointer self);
  static void onKeyReleased(GtkEventControllerKey* keys, guint keyval, guint keycode, GdkModifierType state,
                            gpointer self);
  static void onContextMenuClosed(GtkPopover* popover, gpointer self);

  /// The buttons and modifier keys of controller's current event.
  static uint32_t keysOf(GtkEventController* controller);
  void press(Point p, uint32_t keys);
  void move(Point p, uint32_t keys);
  void release(Point p, uint32_t keys);
  void context(Point p, uint32_t keys);
  void key(KeyEvent& event);
  void postKey(GtkEventController* controller, int32_t type, guint keyval, guint keycode, GdkModifierType state,
               bool repeat);
  void post(void (GtkViewHost::*what)(Point, uint32_t), Point p, uint32_t keys);
  void setFocus(NativeView* view);
  /// The tooltip of the views at p (root coordinates) onto the area.
  void updateTooltip(Point p);
  /// Tells the view asked last that the pointer left it.
  void hideTooltip();
  /// The pointer left the area: the hovered view hears it left, the
  /// tooltip goes.
  void left();
  /// The pointer is over view (null: none): the view it was over before
  /// hears that it left (a MouseEvent of type kLeft).
  void hover(NativeView* view);
  void showContextMenu(IMenu* menu, Point p);
  void closeContextMenu();

  ObjectReference<NativeView> root_;
  GObjectHandle<GtkWidget> area_;         // let go of first when the host goes
  int width_ = 1, height_ = 1;            // the root's first size
  ObjectReference<NativeView> tracking_;  // while a press lasts
  ObjectReference<NativeView> focus_;
  ObjectReference<NativeView> tipView_;  // the view asked for the tooltip shown
  ObjectReference<NativeView> hovered_;  // the view the pointer was over last
  std::string tooltip_;
  bool closesWindow_ = false;
  bool secondary_ = false;             // the press under way is the secondary button's
  guint keyDown_ = 0;                  // the keycode pressed last and not yet released
  GtkPopover* contextMenu_ = nullptr;  // a child of the area while shown
  std::unique_ptr<GtkMenuModel> contextModel_;
  double dragStartX_ = 0;
  double dragStartY_ = 0;
  Point lastPointer_;
  ViewDamage damage_;    // collected, not painted yet
  bool queued_ = false;  // a frame is asked for and has not come yet
  GtkBackingStore store_;
  std::vector<Rect> lastDamage_;
  int64_t paints_ = 0;
  std::shared_ptr<bool> alive_;  // false once the host is gone: queued input is dropped
};
