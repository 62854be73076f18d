#include "platform/gui/gtk/gtkviewhost.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gui/graphics/cairo/cairographics.h"
#include "platform/gui/gtk/gtkclosekeys.h"
#include "platform/gui/gtk/gtkdragdriver.h"
#include "platform/gui/gtk/gtkmenumodel.h"
#include "platform/gui/icommandtable.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/menus/menu.h"
#include "platform/gui/views/inputrouter.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/tooltipevent.h"
#include "platform/gui/views/viewrenderer.h"
#include "platform/gui/views/wheelevent.h"
#include "platform/guivalues/mouseevent.h"

namespace {

// The area of a host: a GtkDrawingArea whose snapshot hands GTK the host's
// image as tiles instead of a cairo drawing of the whole area, which GTK
// would take as changed everywhere on every frame.
struct DovrinViewArea {
  GtkDrawingArea parent;
  GtkViewHost* host;  // lent; null once the host is gone
};

struct DovrinViewAreaClass {
  GtkDrawingAreaClass parent;
};

G_DEFINE_TYPE(DovrinViewArea, dovrin_view_area, GTK_TYPE_DRAWING_AREA)

void dovrin_view_area_init(DovrinViewArea* area) { area->host = nullptr; }

void dovrin_view_area_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
  auto* area = G_TYPE_CHECK_INSTANCE_CAST(widget, dovrin_view_area_get_type(), DovrinViewArea);
  if (area->host) area->host->snapshot(snapshot);
}

void dovrin_view_area_class_init(DovrinViewAreaClass* area) {
  GTK_WIDGET_CLASS(area)->snapshot = &dovrin_view_area_snapshot;
}

DovrinViewArea* viewAreaOf(GtkWidget* widget) {
  return G_TYPE_CHECK_INSTANCE_CAST(widget, dovrin_view_area_get_type(), DovrinViewArea);
}

/// The middle button among MouseEvent's button bits.
constexpr uint32_t kMiddleButton = 0x04;

Point pointOf(double x, double y) {
  return Point{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

/// Keys that reach no view: a modifier alone comes with the next key, and
/// Tab moves the keyboard between the window's widgets, as a person expects
/// of every window (a dialog's buttons).
bool isWindowKey(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R:
    case GDK_KEY_Hyper_L:
    case GDK_KEY_Hyper_R:
    case GDK_KEY_ISO_Level3_Shift:
    case GDK_KEY_Caps_Lock:
    case GDK_KEY_Num_Lock:
      return true;
    default:
      return false;
  }
}

/// The key's code (KeyEvent) from the keyval it has without Shift, so that
/// a shifted key keeps its name ("Ctrl+Shift+1", not "Ctrl+!").
int32_t codeOf(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Escape:
      return KeyEvent::kEscape;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      return KeyEvent::kReturn;
    case GDK_KEY_BackSpace:
      return KeyEvent::kBackspace;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
      return KeyEvent::kDelete;
    case GDK_KEY_Insert:
      return KeyEvent::kInsert;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      return KeyEvent::kLeft;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      return KeyEvent::kUp;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return KeyEvent::kRight;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      return KeyEvent::kDown;
    case GDK_KEY_Home:
      return KeyEvent::kHome;
    case GDK_KEY_End:
      return KeyEvent::kEnd;
    case GDK_KEY_Page_Up:
      return KeyEvent::kPageUp;
    case GDK_KEY_Page_Down:
      return KeyEvent::kPageDown;
    default:
      break;
  }
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return KeyEvent::kF1 + static_cast<int32_t>(keyval - GDK_KEY_F1);
  const gunichar c = gdk_keyval_to_unicode(keyval);
  if (c >= ' ' && c <= '~') return c >= 'a' && c <= 'z' ? static_cast<int32_t>(c - 'a' + 'A') : static_cast<int32_t>(c);
  return KeyEvent::kNone;
}

/// The keyval keycode gives without Shift and Caps Lock in the event's layout.
guint unshiftedKeyval(GtkEventController* controller, guint keyval, guint keycode, GdkModifierType state) {
  GdkEvent* event = gtk_event_controller_get_current_event(controller);
  GdkDisplay* display = event ? gdk_event_get_display(event) : nullptr;
  guint base = 0;
  if (display && gdk_display_translate_key(
                     display, keycode, static_cast<GdkModifierType>(state & ~(GDK_SHIFT_MASK | GDK_LOCK_MASK)),
                     static_cast<int>(gdk_key_event_get_layout(event)), &base, nullptr, nullptr, nullptr))
    return base;
  return keyval;
}

}  // namespace

GtkViewHost::GtkViewHost(NativeView* root)
    : root_(root),
      area_(GObjectHandle<GtkWidget>::adopt(
          GTK_WIDGET(g_object_ref_sink(g_object_new(dovrin_view_area_get_type(), nullptr))))),
      alive_(std::make_shared<bool>(true)) {
  viewAreaOf(area_.get())->host = this;
  root_->makeWindow(1.f);
  Rect size;
  root_->getSize(size);
  width_ = std::max(1, size.getWidth());
  height_ = std::max(1, size.getHeight());
  // The area asks for what it needs at least: the window's default size
  // gives the root its first size (fitWindow).
  int least[2] = {width_, height_};
  VariantValue minimum;
  if (root_->getProperty(INativeView::kMinimumSize, minimum) && minimum.kind() == VariantValue::kInt) {
    least[0] = std::clamp(static_cast<int>(minimum.intValue & 0xFFFFFFFF), 1, width_);
    least[1] = std::clamp(static_cast<int>(minimum.intValue >> 32), 1, height_);
  }
  VariantValueClear(minimum);
  gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area_.get()), least[0]);
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area_.get()), least[1]);
  gtk_widget_set_focusable(area_.get(), TRUE);
  g_signal_connect(area_.get(), "resize", G_CALLBACK(&GtkViewHost::onResize), this);

  GtkGesture* drag = gtk_gesture_drag_new();
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag), 0);  // every button
  g_signal_connect(drag, "drag-begin", G_CALLBACK(&GtkViewHost::onDragBegin), this);
  g_signal_connect(drag, "drag-update", G_CALLBACK(&GtkViewHost::onDragUpdate), this);
  g_signal_connect(drag, "drag-end", G_CALLBACK(&GtkViewHost::onDragEnd), this);
  gtk_widget_add_controller(area_.get(), GTK_EVENT_CONTROLLER(drag));

  GtkEventController* motion = gtk_event_controller_motion_new();
  g_signal_connect(motion, "motion", G_CALLBACK(&GtkViewHost::onMotion), this);
  g_signal_connect(motion, "leave", G_CALLBACK(&GtkViewHost::onLeave), this);
  gtk_widget_add_controller(area_.get(), motion);

  GtkEventController* scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_VERTICAL);
  g_signal_connect(scroll, "scroll", G_CALLBACK(&GtkViewHost::onScroll), this);
  gtk_widget_add_controller(area_.get(), scroll);

  GtkEventController* keys = gtk_event_controller_key_new();
  g_signal_connect(keys, "key-pressed", G_CALLBACK(&GtkViewHost::onKeyPressed), this);
  g_signal_connect(keys, "key-released", G_CALLBACK(&GtkViewHost::onKeyReleased), this);
  gtk_widget_add_controller(area_.get(), keys);
}

GtkViewHost::~GtkViewHost() {
  *alive_ = false;
  GtkDragDriver::forget(this);
  closeContextMenu();
  gtk_widget_insert_action_group(area_.get(), "context", nullptr);
  contextModel_.reset();
  g_signal_handlers_disconnect_by_data(area_.get(), this);
  viewAreaOf(area_.get())->host = nullptr;
  // The controllers hold this object as their data: they go with the widget,
  // but a widget still referenced elsewhere must not call back.
  if (auto list = GObjectHandle<GListModel>::adopt(gtk_widget_observe_controllers(area_.get()))) {
    for (guint i = 0; i < g_list_model_get_n_items(list.get()); ++i) {
      auto controller = GObjectHandle<GObject>::adopt(G_OBJECT(g_list_model_get_item(list.get(), i)));
      g_signal_handlers_disconnect_by_data(controller.get(), this);
    }
  }
  // Before the views it showed are let go of.
  area_.reset();
}

bool GtkViewHost::syncInvalidation() {
  damage_.collect(root_.get());
  if (damage_.isEmpty() || queued_) return false;
  queued_ = true;
  gtk_widget_queue_draw(area_.get());
  return true;
}

NativeView* GtkViewHost::findViewAt(Point p) const {
  NativeView* view = root_.get();
  Point local = p;
  while (true) {
    NativeView* hit = nullptr;
    // The last child is on top.
    for (int32_t i = view->countChildren() - 1; i >= 0 && !hit; --i) {
      NativeView* child = NativeView::from(view->getChild(i));
      if (!child) continue;
      Rect r;
      child->getSize(r);
      if (!r.isEmpty() && local.x >= r.left && local.x < r.right && local.y >= r.top && local.y < r.bottom) hit = child;
    }
    if (!hit) return view;
    Rect r;
    hit->getSize(r);
    local.x -= r.left;
    local.y -= r.top;
    view = hit;
  }
}

void GtkViewHost::snapshot(GtkSnapshot* snapshot) {
  const int width = gtk_widget_get_width(area_.get()), height = gtk_widget_get_height(area_.get());
  if (width <= 0 || height <= 0) return;
  ++paints_;
  queued_ = false;
  damage_.collect(root_.get());
  if (store_.resize(width, height, gtk_widget_get_scale_factor(area_.get()))) {
    damage_.clear();
    damage_.add(Rect{0, 0, width, height});
  }
  if (store_.surface() && !damage_.isEmpty()) {
    cairo_t* cr = cairo_create(store_.surface());
    // Only the damage is cleared and painted: the rest of the image stays.
    cairo_new_path(cr);
    for (const Rect& r : damage_.getRects()) cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (auto g = adoptReference(CairoGraphics::createOnContext(cr)))
      ViewRenderer::renderDamage(root_.get(), g.get(), damage_);
    cairo_destroy(cr);
    for (const Rect& r : damage_.getRects()) store_.touch(r);
    lastDamage_ = damage_.getRects();
    // What the views damaged while they drew, where this frame painted,
    // they drew already (as a full repaint took it before); elsewhere it
    // is the next frame's, queued by the next check.
    const ViewDamage painted = std::move(damage_);
    damage_.clear();
    ViewDamage during;
    during.collect(root_.get());
    for (const Rect& r : during.getRects())
      if (!painted.covers(r)) damage_.add(r);
  }
  // Without an image (an area past what cairo can hold) there is nothing
  // to paint into: the damage must not ask for frame after frame.
  if (!store_.surface()) damage_.clear();
  store_.snapshot(snapshot);
  GtkDragDriver::snapshotIcon(this, snapshot);
}

void GtkViewHost::fitWindow(GtkWindow* window, int extra) const {
  gtk_window_set_default_size(window, width_, height_ + std::max(0, extra));
}

void GtkViewHost::onResize(GtkDrawingArea*, int width, int height, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  Rect size;
  host->root_->getSize(size);
  host->root_->setSize(Rect{size.left, size.top, size.left + width, size.top + height});
}

uint32_t GtkViewHost::modifiersOf(GdkModifierType state) {
  uint32_t keys = 0;
  if (state & GDK_SHIFT_MASK) keys |= KeyEvent::kShift;
  if (state & GDK_CONTROL_MASK) keys |= KeyEvent::kCtrl;
  if (state & GDK_ALT_MASK) keys |= KeyEvent::kAlt;
  // Keyboards put the logo key on either.
  if (state & (GDK_SUPER_MASK | GDK_META_MASK)) keys |= KeyEvent::kMeta;
  return keys;
}

uint32_t GtkViewHost::keysOf(GtkEventController* controller) {
  const GdkModifierType state = gtk_event_controller_get_current_event_state(controller);
  uint32_t keys = modifiersOf(state);
  if (state & GDK_BUTTON1_MASK) keys |= MouseEvent::kPrimaryButton;
  if (state & GDK_BUTTON3_MASK) keys |= MouseEvent::kSecondaryButton;
  if (state & GDK_BUTTON2_MASK) keys |= kMiddleButton;
  return keys;
}

void GtkViewHost::post(void (GtkViewHost::*what)(Point, uint32_t), Point p, uint32_t keys) {
  std::weak_ptr<bool> alive = alive_;
  RunLoop::instance().postInput([this, alive, what, p, keys] {
    auto flag = alive.lock();
    if (flag && *flag) (this->*what)(p, keys);
  });
}

void GtkViewHost::onDragBegin(GtkGestureDrag* gesture, double x, double y, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  host->dragStartX_ = x;
  host->dragStartY_ = y;
  gtk_widget_grab_focus(host->area_.get());
  // The button being pressed is not in the event's state yet.
  uint32_t keys = host->keysOf(GTK_EVENT_CONTROLLER(gesture));
  const guint button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture));
  // The secondary button asks for the context menu: its press, moves and
  // release are no press, drag or click of the views.
  host->secondary_ = button == 3;
  if (host->secondary_) {
    host->post(&GtkViewHost::context, pointOf(x, y), keys & MouseEvent::kModifierKeys);
    return;
  }
  keys |= button == 2 ? kMiddleButton : MouseEvent::kPrimaryButton;
  host->post(&GtkViewHost::press, pointOf(x, y), keys);
}

void GtkViewHost::onDragUpdate(GtkGestureDrag* gesture, double dx, double dy, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  if (host->secondary_) return;
  host->post(&GtkViewHost::move, pointOf(host->dragStartX_ + dx, host->dragStartY_ + dy),
             host->keysOf(GTK_EVENT_CONTROLLER(gesture)));
}

void GtkViewHost::onDragEnd(GtkGestureDrag* gesture, double dx, double dy, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  if (std::exchange(host->secondary_, false)) return;
  const uint32_t keys = host->keysOf(GTK_EVENT_CONTROLLER(gesture)) & MouseEvent::kModifierKeys;  // released
  host->post(&GtkViewHost::release, pointOf(host->dragStartX_ + dx, host->dragStartY_ + dy), keys);
}

gboolean GtkViewHost::onKeyPressed(GtkEventControllerKey* keys, guint keyval, guint keycode, GdkModifierType state,
                                   gpointer self) {
  if (isWindowKey(keyval)) return FALSE;
  auto* host = static_cast<GtkViewHost*>(self);
  // A key held down repeats its presses without releases in between.
  const bool repeat = host->keyDown_ == keycode;
  host->keyDown_ = keycode;
  host->postKey(GTK_EVENT_CONTROLLER(keys), KeyEvent::kKeyDown, keyval, keycode, state, repeat);
  return TRUE;
}

void GtkViewHost::onKeyReleased(GtkEventControllerKey* keys, guint keyval, guint keycode, GdkModifierType state,
                                gpointer self) {
  if (isWindowKey(keyval)) return;
  auto* host = static_cast<GtkViewHost*>(self);
  if (host->keyDown_ == keycode) host->keyDown_ = 0;
  host->postKey(GTK_EVENT_CONTROLLER(keys), KeyEvent::kKeyUp, keyval, keycode, state, false);
}

void GtkViewHost::postKey(GtkEventController* controller, int32_t type, guint keyval, guint keycode,
                          GdkModifierType state, bool repeat) {
  KeyEvent event(type, codeOf(unshiftedKeyval(controller, keyval, keycode, state)),
                 static_cast<int32_t>(gdk_keyval_to_unicode(keyval)), modifiersOf(state), repeat);
  std::weak_ptr<bool> alive = alive_;
  RunLoop::instance().postInput([this, alive, event]() mutable {
    auto flag = alive.lock();
    if (flag && *flag) key(event);
  });
}

void GtkViewHost::onMotion(GtkEventControllerMotion* motion, double x, double y, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  host->lastPointer_ = pointOf(x, y);
  if (host->tracking_) return;  // the drag gesture reports moves while pressed
  host->post(&GtkViewHost::move, host->lastPointer_, host->keysOf(GTK_EVENT_CONTROLLER(motion)));
}

void GtkViewHost::onLeave(GtkEventControllerMotion*, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  std::weak_ptr<bool> alive = host->alive_;
  RunLoop::instance().postInput([host, alive] {
    auto flag = alive.lock();
    if (flag && *flag) host->left();
  });
}

void GtkViewHost::left() {
  // The pointer is off the area: nothing it hovered keeps showing so, and
  // no tooltip stays behind.
  if (!tracking_) hover(nullptr);
  hideTooltip();
  if (tooltip_.empty()) return;
  tooltip_.clear();
  gtk_widget_set_tooltip_text(area_.get(), nullptr);
}

void GtkViewHost::hover(NativeView* view) {
  if (view == hovered_.get()) return;
  ObjectReference<NativeView> old = std::move(hovered_);
  hovered_.assign(view);
  if (old) {
    // Only a view still in this tree hears of it.
    for (NativeView* v = old.get(); v; v = NativeView::from(v->getParentView()))
      if (v == root_.get()) {
        MouseEvent gone(MouseEvent::kLeft, Point{-1, -1}, 0);
        (void)old->sendEvent(gone);
        break;
      }
  }
}

gboolean GtkViewHost::onScroll(GtkEventControllerScroll* scroll, double, double dy, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  if (dy == 0) return FALSE;
  const Point p = host->lastPointer_;
  const uint32_t keys = host->keysOf(GTK_EVENT_CONTROLLER(scroll));
  std::weak_ptr<bool> alive = host->alive_;
  RunLoop::instance().postInput([host, alive, p, keys, dy] {
    auto flag = alive.lock();
    if (!flag || !*flag) return;
    NativeView* view = host->findViewAt(p);
    Point local = p;
    view->windowToView(local);
    WheelEvent e(local, dy < 0 ? WheelEvent::kUp : WheelEvent::kDown);
    e.keys = keys & MouseEvent::kModifierKeys;
    view->sendEvent(e);
  });
  return TRUE;
}

void GtkViewHost::press(Point p, uint32_t keys) {
  GtkDragDriver::pressed(this, p);
  // The view under the pointer first, then its parents until one takes the
  // press; the one that took it (else the first) keeps the pointer.
  NativeView* view = findViewAt(p);
  setFocus(view);
  tracking_.assign(view);
  // Each view asked is held while it handles the press: a handler may take
  // it, or its parent, out of the tree.
  for (ObjectReference<NativeView> at(view); at;) {
    Point local = p;
    at->windowToView(local);
    const bool taken = at->mouseDown(MouseEvent(MouseEvent::kPressed, local, keys));
    if (taken && at != tracking_) tracking_ = at;
    // A view the handler took out of the tree has no parent any more.
    at.assign(taken ? nullptr : NativeView::from(at->getParentView()));
  }
}

void GtkViewHost::move(Point p, uint32_t keys) {
  if (GtkDragDriver::takeMove(this, p)) return;
  if (!tracking_) updateTooltip(p);
  NativeView* view = tracking_ ? tracking_.get() : findViewAt(p);
  if (!tracking_) hover(view);
  Point local = p;
  view->windowToView(local);
  view->mouseMove(MouseEvent(MouseEvent::kMoved, local, keys));
}

void GtkViewHost::release(Point p, uint32_t keys) {
  switch (GtkDragDriver::takeRelease(this, p)) {
    case GtkDragDriver::kTaken:  // the drag dropped: the press's views get no release
      tracking_ = nullptr;
      return;
    case GtkDragDriver::kLater:  // after the press's handlers have returned
      post(&GtkViewHost::release, p, keys);
      return;
    case GtkDragDriver::kNotTaken:
      break;
  }
  ObjectReference<NativeView> view = tracking_ ? std::move(tracking_) : ObjectReference<NativeView>(findViewAt(p));
  tracking_ = nullptr;
  Point local = p;
  view->windowToView(local);
  view->mouseUp(MouseEvent(MouseEvent::kReleased, local, keys));
}

void GtkViewHost::updateTooltip(Point p) {
  std::string text;
  NativeView* asked = nullptr;
  for (NativeView* v = findViewAt(p); v && !asked; v = NativeView::from(v->getParentView())) {
    Point local = p;
    v->windowToView(local);
    // A view asked before hears of the move; another hears the pointer come.
    TooltipEvent event(v == tipView_.get() ? TooltipEvent::kUpdate : TooltipEvent::kShow, local);
    event.text = tooltip_;
    event.visible = v == tipView_.get();
    if (v->sendEvent(event) && event.visible && !event.text.empty()) {
      asked = v;
      text = event.text;
    }
  }
  if (asked != tipView_.get()) {
    hideTooltip();
    tipView_.assign(asked);
  }
  if (text == tooltip_) return;
  tooltip_ = text;
  gtk_widget_set_tooltip_text(area_.get(), tooltip_.empty() ? nullptr : tooltip_.c_str());
}

void GtkViewHost::hideTooltip() {
  ObjectReference<NativeView> old = std::move(tipView_);
  if (!old) return;
  TooltipEvent event(TooltipEvent::kHide);
  old->sendEvent(event);
}

NativeView* GtkViewHost::getFocus() const {
  // A view taken out of the tree (or moved to another) gives the focus back.
  for (NativeView* v = focus_.get(); v; v = NativeView::from(v->getParentView()))
    if (v == root_.get()) return focus_.get();
  return root_.get();
}

void GtkViewHost::setFocus(NativeView* view) { focus_.assign(view); }

void GtkViewHost::key(KeyEvent& event) {
  if (event.eventType == KeyEvent::kKeyDown && GtkDragDriver::takeKey(this, event)) return;
  if (InputRouter::routeKey(getFocus(), event, GetCommandTable())) return;  // may have taken the host away
  if (!closesWindow_ || !GtkCloseKeys::isCloseKey(event)) return;
  // As the title bar's close button: the window's close-request says what
  // closing means, and may take this host with it.
  if (GtkRoot* root = gtk_widget_get_root(area_.get()); root && GTK_IS_WINDOW(root)) gtk_window_close(GTK_WINDOW(root));
}

void GtkViewHost::context(Point p, uint32_t keys) {
  NativeView* view = findViewAt(p);
  setFocus(view);
  auto menu = adoptReference<IMenu>(new Menu);
  if (InputRouter::fillContextMenu(view, p, keys, menu.get())) showContextMenu(menu.get(), p);
}

void GtkViewHost::showContextMenu(IMenu* menu, Point p) {
  closeContextMenu();
  // The actions stay on the area until the next menu: an entry chosen as
  // the popover closes still finds its action.
  contextModel_ = std::make_unique<GtkMenuModel>(menu, "context");
  gtk_widget_insert_action_group(area_.get(), "context", contextModel_->actions());
  GtkWidget* popover = gtk_popover_menu_new_from_model(contextModel_->model());
  gtk_widget_set_name(popover, "context-menu");
  gtk_widget_set_parent(popover, area_.get());
  const GdkRectangle at{p.x, p.y, 1, 1};
  gtk_popover_set_pointing_to(GTK_POPOVER(popover), &at);
  gtk_popover_set_has_arrow(GTK_POPOVER(popover), FALSE);
  gtk_popover_set_position(GTK_POPOVER(popover), GTK_POS_BOTTOM);
  gtk_widget_set_halign(popover, GTK_ALIGN_START);
  g_signal_connect(popover, "closed", G_CALLBACK(&GtkViewHost::onContextMenuClosed), this);
  contextMenu_ = GTK_POPOVER(popover);
  // The menu puts the separators between its sections from an idle of its
  // own: shown before that, it measures itself without them and cuts off
  // its last entries. It shows from a later idle, if it is still the one.
  struct Pending {
    std::weak_ptr<bool> alive;
    GtkViewHost* host;
    GtkPopover* popover;
  };
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      +[](gpointer data) -> gboolean {
        const auto* pending = static_cast<const Pending*>(data);
        auto flag = pending->alive.lock();
        if (flag && *flag && pending->host->contextMenu_ == pending->popover) gtk_popover_popup(pending->popover);
        return G_SOURCE_REMOVE;
      },
      new Pending{alive_, this, contextMenu_}, +[](gpointer data) { delete static_cast<Pending*>(data); });
}

void GtkViewHost::onContextMenuClosed(GtkPopover* popover, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  std::weak_ptr<bool> alive = host->alive_;
  // Not inside GTK's closing of it: from the loop's next pass.
  RunLoop::instance().postInput([host, alive, popover] {
    auto flag = alive.lock();
    if (flag && *flag && host->contextMenu_ == popover) host->closeContextMenu();
  });
}

void GtkViewHost::closeContextMenu() {
  GtkPopover* popover = std::exchange(contextMenu_, nullptr);
  if (!popover) return;
  g_signal_handlers_disconnect_by_data(popover, this);
  gtk_popover_popdown(popover);
  gtk_widget_unparent(GTK_WIDGET(popover));  // the area's reference was the only one
}
