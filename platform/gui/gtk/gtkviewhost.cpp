#include "platform/gui/gtk/gtkviewhost.h"

#include <cmath>

#include "platform/gui/graphics/cairo/cairographics.h"
#include "platform/gui/gtk/gtkdragdriver.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/views/mouseevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/viewrenderer.h"
#include "platform/gui/views/wheelevent.h"

namespace {

// A view asks to be drawn later (invalidate) or at once (redraw): on the
// display either becomes a repaint of the area in the next frame.
int64_t sumInvalidations(NativeView* view) {
  int64_t sum = view->countInvalidations() + view->countRedraws() + (view->getInvalidRect().isEmpty() ? 0 : 1);
  for (int32_t i = 0; i < view->countChildren(); ++i)
    if (NativeView* child = NativeView::from(view->getChild(i))) sum += sumInvalidations(child);
  return sum;
}

Point pointOf(double x, double y) {
  return Point{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

}  // namespace

GtkViewHost::GtkViewHost(NativeView* root)
    : root_(root), area_(gtk_drawing_area_new()), alive_(std::make_shared<bool>(true)) {
  root_->retain();
  root_->makeWindow(1.f);
  g_object_ref_sink(area_);
  Rect size;
  root_->getSize(size);
  gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area_), std::max(1, size.getWidth()));
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area_), std::max(1, size.getHeight()));
  gtk_widget_set_focusable(area_, TRUE);
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area_), &GtkViewHost::onDraw, this, nullptr);
  g_signal_connect(area_, "resize", G_CALLBACK(&GtkViewHost::onResize), this);

  GtkGesture* drag = gtk_gesture_drag_new();
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag), 0);  // every button
  g_signal_connect(drag, "drag-begin", G_CALLBACK(&GtkViewHost::onDragBegin), this);
  g_signal_connect(drag, "drag-update", G_CALLBACK(&GtkViewHost::onDragUpdate), this);
  g_signal_connect(drag, "drag-end", G_CALLBACK(&GtkViewHost::onDragEnd), this);
  gtk_widget_add_controller(area_, GTK_EVENT_CONTROLLER(drag));

  GtkEventController* motion = gtk_event_controller_motion_new();
  g_signal_connect(motion, "motion", G_CALLBACK(&GtkViewHost::onMotion), this);
  gtk_widget_add_controller(area_, motion);

  GtkEventController* scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_VERTICAL);
  g_signal_connect(scroll, "scroll", G_CALLBACK(&GtkViewHost::onScroll), this);
  gtk_widget_add_controller(area_, scroll);
}

GtkViewHost::~GtkViewHost() {
  *alive_ = false;
  GtkDragDriver::forget(this);
  g_signal_handlers_disconnect_by_data(area_, this);
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area_), nullptr, nullptr, nullptr);
  // The controllers hold this object as their data: they go with the widget,
  // but a widget still referenced elsewhere must not call back.
  for (GListModel* list = gtk_widget_observe_controllers(area_); list; list = nullptr) {
    for (guint i = 0; i < g_list_model_get_n_items(list); ++i) {
      GObject* controller = G_OBJECT(g_list_model_get_item(list, i));
      g_signal_handlers_disconnect_by_data(controller, this);
      g_object_unref(controller);
    }
    g_object_unref(list);
  }
  g_object_unref(area_);
  if (tracking_) tracking_->release();
  root_->release();
}

bool GtkViewHost::syncInvalidation() {
  const int64_t seen = sumInvalidations(root_);
  if (seen == seenInvalidations_) return false;
  seenInvalidations_ = seen;
  gtk_widget_queue_draw(area_);
  return true;
}

NativeView* GtkViewHost::findViewAt(Point p) const {
  NativeView* view = root_;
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

void GtkViewHost::onDraw(GtkDrawingArea*, cairo_t* cr, int, int, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  CairoGraphics* g = CairoGraphics::createOnContext(cr);
  if (!g) return;
  ViewRenderer::renderInto(host->root_, g);
  g->release();
  ++host->paints_;
  host->seenInvalidations_ = sumInvalidations(host->root_);
}

void GtkViewHost::onResize(GtkDrawingArea*, int width, int height, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  Rect size;
  host->root_->getSize(size);
  host->root_->setSize(Rect{size.left, size.top, size.left + width, size.top + height});
}

uint32_t GtkViewHost::keysOf(GtkEventController* controller) const {
  const GdkModifierType state = gtk_event_controller_get_current_event_state(controller);
  uint32_t keys = 0;
  if (state & GDK_BUTTON1_MASK) keys |= MouseEvent::kPrimaryButton;
  if (state & GDK_BUTTON3_MASK) keys |= 0x02;
  if (state & GDK_BUTTON2_MASK) keys |= 0x04;
  if (state & GDK_SHIFT_MASK) keys |= 0x08;
  if (state & GDK_CONTROL_MASK) keys |= 0x10;
  if (state & GDK_ALT_MASK) keys |= 0x20;
  if (state & GDK_SUPER_MASK) keys |= 0x40;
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
  gtk_widget_grab_focus(host->area_);
  // The button being pressed is not in the event's state yet.
  uint32_t keys = host->keysOf(GTK_EVENT_CONTROLLER(gesture));
  const guint button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture));
  keys |= button == 3 ? 0x02u : button == 2 ? 0x04u : MouseEvent::kPrimaryButton;
  host->post(&GtkViewHost::press, pointOf(x, y), keys);
}

void GtkViewHost::onDragUpdate(GtkGestureDrag* gesture, double dx, double dy, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  host->post(&GtkViewHost::move, pointOf(host->dragStartX_ + dx, host->dragStartY_ + dy),
             host->keysOf(GTK_EVENT_CONTROLLER(gesture)));
}

void GtkViewHost::onDragEnd(GtkGestureDrag* gesture, double dx, double dy, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  const uint32_t keys = host->keysOf(GTK_EVENT_CONTROLLER(gesture)) & ~0x07u;  // released
  host->post(&GtkViewHost::release, pointOf(host->dragStartX_ + dx, host->dragStartY_ + dy), keys);
}

void GtkViewHost::onMotion(GtkEventControllerMotion* motion, double x, double y, gpointer self) {
  auto* host = static_cast<GtkViewHost*>(self);
  host->lastPointer_ = pointOf(x, y);
  if (host->tracking_) return;  // the drag gesture reports moves while pressed
  host->post(&GtkViewHost::move, host->lastPointer_, host->keysOf(GTK_EVENT_CONTROLLER(motion)));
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
  view->retain();
  if (tracking_) tracking_->release();
  tracking_ = view;
  NativeView* at = view;
  at->retain();
  while (at) {
    Point local = p;
    at->windowToView(local);
    const bool taken = at->mouseDown(MouseEvent(MouseEvent::kPressed, local, keys));
    if (taken && at != tracking_) {
      at->retain();
      if (tracking_) tracking_->release();
      tracking_ = at;
    }
    // A view the handler took out of the tree has no parent any more.
    NativeView* parent = taken ? nullptr : NativeView::from(at->getParentView());
    if (parent) parent->retain();
    at->release();
    at = parent;
  }
}

void GtkViewHost::move(Point p, uint32_t keys) {
  if (GtkDragDriver::takeMove(this, p)) return;
  NativeView* view = tracking_ ? tracking_ : findViewAt(p);
  Point local = p;
  view->windowToView(local);
  view->mouseMove(MouseEvent(MouseEvent::kMoved, local, keys));
}

void GtkViewHost::release(Point p, uint32_t keys) {
  switch (GtkDragDriver::takeRelease(this, p)) {
    case GtkDragDriver::kTaken:  // the drag dropped: the press's views get no release
      if (tracking_) tracking_->release();
      tracking_ = nullptr;
      return;
    case GtkDragDriver::kLater:  // after the press's handlers have returned
      post(&GtkViewHost::release, p, keys);
      return;
    case GtkDragDriver::kNotTaken:
      break;
  }
  NativeView* view = tracking_ ? tracking_ : findViewAt(p);
  view->retain();
  if (tracking_) tracking_->release();
  tracking_ = nullptr;
  Point local = p;
  view->windowToView(local);
  view->mouseUp(MouseEvent(MouseEvent::kReleased, local, keys));
  view->release();
}
