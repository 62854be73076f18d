#pragma once
// The native view of the headless GUI library: a rectangle in a tree of
// views, with its properties, style, invalidated area and the view object it
// hosts. Events reach the view object through the operations below, which a
// real window system would call and tests call directly. A view tree is
// drawn into a bitmap by ViewRenderer.
//
// Counting: the creator holds one reference; a parent holds one reference to
// each child; the view holds one reference to its view object and lets it go
// when it dies, so the view object lives exactly as long as its native view.

#include <atomic>
#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "platform/gui/views/contextmenuevent.h"
#include "platform/gui/views/idraghandler.h"
#include "platform/gui/views/imousehandler.h"
#include "platform/gui/views/inativeview.h"
#include "platform/gui/views/itouchhandler.h"
#include "platform/gui/views/iusercontrol.h"
#include "platform/gui/views/viewstyle.h"

class NativeView final : public INativeView, public IUserControlHost {
 public:
  /// Answered by queryInterface with the NativeView itself (retained).
  static constexpr UID kClassUid{0x2B90E4D7, 0x1F63, 0x4A8C, 0x87, 0x0E, 0x5C, 0xB4, 0x31, 0xF9, 0x62, 0xA8};

  NativeView();
  /// view as a NativeView, lent; null for null or another kind of view.
  static NativeView* from(INativeView* view);
  /// Enters the class with the plug-in manager (INativeView::kClassId).
  static void registerClass();
  /// The rectangle new native views start with (empty unless set; a window
  /// system would give its own default).
  static void setDefaultSize(const Rect& size);

  // IUnknown: INativeView, IUserControlHost, kClassUid.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return ++count_; }
  int32_t release() override;

  // INativeView
  void getSize(Rect& out) const override { out = size_; }
  void setSize(const Rect& size) override;
  bool setProperty(int32_t id, const VariantValue& value) override;
  bool getProperty(int32_t id, VariantValue& out) const override;
  void invalidate(const Rect& rect) override;
  void redraw(const Rect& rect) override;
  bool handleBaseEvent(GuiEvent& event) override;
  int32_t countChildren() const override { return static_cast<int32_t>(children_.size()); }
  INativeView* getChild(int32_t index) const override;
  INativeView* getParentView() const override { return parent_; }
  void windowToView(Point& p) const override;
  void viewToWindow(Point& p) const override;
  float getContentScale() const override;
  IVisualStyle* getVisualStyle() const override { return style_; }

  /// The size limits: width and height stay within minimum..maximum (each
  /// maximum below its minimum counts as the minimum). The current size is
  /// brought within them at once, keeping the left and top edges; a later
  /// setSize is too. kNoLimit: no maximum.
  static constexpr int32_t kNoLimit = INT32_MAX;
  void setSizeLimits(const Point& minimum, const Point& maximum = Point{kNoLimit, kNoLimit});
  const Point& getMinimumSize() const { return minSize_; }
  const Point& getMaximumSize() const { return maxSize_; }

  // IUserControlHost
  void setUserControl(IUserControl* control) override;
  IUserControl* getUserControl() const { return control_; }

  // --- the tree ---
  /// Appends child (retained; it leaves its old parent first). A child added
  /// to a view on a window is attached with its children (view event 4).
  void addView(NativeView* child);
  /// Takes child out (view event 5 when it was on a window, and the
  /// tracking of presses, touches and drags in its tree ends as canceled)
  /// and releases it; false when it is not a child of this view. A view
  /// that dies takes its children off the window the same way.
  bool removeView(NativeView* child);
  /// Makes this view a window: it and its children count as attached.
  void makeWindow(float contentScale = 1.f);
  bool isAttached() const { return attached_; }
  /// A window's scale: sends the display event (class 12, type 0, the scale
  /// at byte 16) to every view of the window.
  void setContentScale(float scale);
  /// The view's style for setting values (tests, themes).
  ViewStyle& style() { return *style_; }

  // --- events (what the window system calls) ---
  /// Hands event to the view object; false without one.
  bool sendEvent(GuiEvent& event);
  /// A press: the view object's mouse handler tracks the pointer until the
  /// release; without a handler the event goes to handleEvent. A tracking
  /// under way ends first, as canceled.
  bool mouseDown(const MouseEvent& event);
  /// A context menu request (event.where in this view's coordinates): this
  /// view first, then each parent (event.where converted to its
  /// coordinates) until one answers true. A view that fills the menu may
  /// answer false so that the views beneath see the request too. event
  /// itself is not changed. True when a view answered true.
  bool contextMenu(ContextMenuEvent& event);
  /// Moved: to the tracking handler (move flags from the change of position
  /// and keys; a false answer ends the tracking), else to handleEvent.
  bool mouseMove(const MouseEvent& event);
  bool mouseUp(const MouseEvent& event);
  /// Hands the pointer to handler (retained) from now until the release,
  /// and calls its begin with event (how a view starts tracking itself); a
  /// tracking under way ends first, as canceled.
  void trackMouse(IMouseHandler* handler, const MouseEvent& event);
  /// Touches: begin asks createTouchHandler; move and end go to that handler.
  bool touchBegin(const TouchEvent& event);
  bool touchMove(const TouchEvent& event);
  bool touchEnd(const TouchEvent& event, bool canceled);
  /// A gesture for the touch handler in charge (false without one).
  bool gesture(const GestureEvent& event);
  /// Drags: enter asks createDragHandler; over, leave and drop go to it, and
  /// leave and drop end it.
  bool dragEnter(const DragEvent& event);
  bool dragOver(const DragEvent& event);
  bool dragLeave(const DragEvent& event);
  bool drop(const DragEvent& event);
  IMouseHandler* getMouseHandler() const { return mouseHandler_; }
  ITouchHandler* getTouchHandler() const { return touchHandler_; }
  IDragHandler* getDragHandler() const { return dragHandler_; }

  // --- what tests read ---
  /// The union of the areas invalidated since the last draw (empty: none).
  const Rect& getInvalidRect() const { return invalid_; }
  int32_t countInvalidations() const { return invalidations_; }
  int32_t countRedraws() const { return redraws_; }
  /// Forgets the invalidated area (after drawing).
  void validate() { invalid_ = Rect{}; }

  // --- what a display reads ---
  /// The area (view coordinates) a display has to paint again since it
  /// last took it: what was invalidated or redrawn here, and where a child
  /// came, went, moved or changed its size. Empty: none. Drawing does not
  /// clear it; only takeDamage does.
  const Rect& getDamage() const { return damage_; }
  /// The damage, handed over and forgotten.
  Rect takeDamage() { return std::exchange(damage_, Rect{}); }

 private:
  ~NativeView();
  NativeView(const NativeView&) = delete;
  NativeView& operator=(const NativeView&) = delete;

  void setAttached(bool attached);
  /// Adds rect (view coordinates) to the damage.
  void damage(const Rect& rect);
  void sendScale(float scale);
  void endMouseTracking();
  /// Ends the mouse handler in charge (when any) as canceled and lets it go.
  void cancelMouseTracking();
  /// Ends every tracking handler as canceled (the view leaves its window).
  void cancelTracking();

  std::atomic<int32_t> count_{1};
  Rect size_;
  Point minSize_;
  Point maxSize_{kNoLimit, kNoLimit};
  std::map<int32_t, VariantValue> properties_;
  std::vector<NativeView*> children_;
  NativeView* parent_ = nullptr;
  IUserControl* control_ = nullptr;
  ViewStyle* style_;
  bool window_ = false;
  bool attached_ = false;
  float contentScale_ = 1.f;
  Rect invalid_;
  Rect damage_;
  int32_t invalidations_ = 0;
  int32_t redraws_ = 0;
  IMouseHandler* mouseHandler_ = nullptr;
  MouseEvent lastMouse_;
  ITouchHandler* touchHandler_ = nullptr;
  IDragHandler* dragHandler_ = nullptr;
};
