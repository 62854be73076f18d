#include "platform/gui/gtk/gtkdragdriver.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/gui/graphics/cairo/icairosurface.h"
#include "platform/gui/gtk/gtkviewhost.h"
#include "platform/gui/iimage.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/views/dragoperation.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"

namespace {

enum class Decision { kNone, kUndecided, kDrag, kClick };

struct State {
  bool installed = false;
  GtkViewHost* host = nullptr;  // lent: the host of the current press
  Point press;
  Point pointer;
  Decision decision = Decision::kNone;
  bool detecting = false;
  bool broken = false;                 // the drag of the press was broken off: its release is ours
  DragOperation* operation = nullptr;  // lent while it runs
  std::vector<NativeView*> refused;    // held: views that took no handler in this drag
  GtkWidget* icon = nullptr;           // the drag's icon: a popover of the host's area
};

State& state() {
  static State s;
  return s;
}

// A long wait: the loop ends it as soon as the pointer decides (or a quit).
constexpr int64_t kWaitMs = 60 * 60 * 1000;

bool isRefused(NativeView* view) {
  const auto& refused = state().refused;
  return std::find(refused.begin(), refused.end(), view) != refused.end();
}

void clearRefused() {
  for (NativeView* view : state().refused) view->release();
  state().refused.clear();
}

/// How far the icon's top left corner keeps from the pointer, so that it
/// hides neither the pointer nor the spot it points at.
constexpr int kIconOffset = 12;

void paintIcon(GtkDrawingArea*, cairo_t* cr, int, int, gpointer image) {
  ICairoSurface* surface = nullptr;
  if (static_cast<IImage*>(image)->queryInterface(ICairoSurface::iid, reinterpret_cast<void**>(&surface)) !=
          kResultOk ||
      !surface)
    return;
  cairo_set_source_surface(cr, surface->getSurface(), 0, 0);
  cairo_paint(cr);
  surface->release();
}

void releaseImage(gpointer image) { static_cast<IImage*>(image)->release(); }

/// Places the icon beside p of the host.
void moveIcon(Point p) {
  State& s = state();
  if (!s.icon) return;
  const GdkRectangle at{p.x + kIconOffset, p.y + kIconOffset, 1, 1};
  gtk_popover_set_pointing_to(GTK_POPOVER(s.icon), &at);
}

/// Shows the operation's icon (when it has one this display can paint)
/// beside the pointer: a popover of the host's area takes no input, and
/// shows over any view and beyond the window's edge.
void showIcon(DragOperation& op) {
  State& s = state();
  IImage* image = op.getIcon();
  void* surface = nullptr;
  if (!s.host || s.icon || !image || image->queryInterface(ICairoSurface::iid, &surface) != kResultOk || !surface)
    return;
  static_cast<ICairoSurface*>(surface)->release();
  GtkWidget* picture = gtk_drawing_area_new();
  gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(picture), std::max(1, image->getWidth()));
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(picture), std::max(1, image->getHeight()));
  image->retain();  // until the picture goes
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(picture), &paintIcon, image, &releaseImage);
  // The icon alone: no frame, padding or shadow of a popover around it
  // (without a compositor a shadow paints black).
  static const bool styled = [] {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css,
                                    "#drag-icon, #drag-icon > contents { padding: 0; margin: 0; border: none;"
                                    " border-radius: 0; box-shadow: none; background: none; }",
                                    -1);
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(css),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    return true;
  }();
  (void)styled;
  s.icon = gtk_popover_new();
  gtk_widget_set_name(s.icon, "drag-icon");
  gtk_popover_set_has_arrow(GTK_POPOVER(s.icon), FALSE);
  gtk_popover_set_autohide(GTK_POPOVER(s.icon), FALSE);
  gtk_popover_set_position(GTK_POPOVER(s.icon), GTK_POS_BOTTOM);
  // Below the point and to its right, rather than centred under it.
  gtk_popover_set_offset(GTK_POPOVER(s.icon), image->getWidth() / 2, 0);
  gtk_widget_set_can_target(s.icon, FALSE);
  gtk_widget_set_can_focus(s.icon, FALSE);
  gtk_popover_set_child(GTK_POPOVER(s.icon), picture);
  gtk_widget_set_parent(s.icon, s.host->widget());
  moveIcon(s.pointer);
  gtk_popover_popup(GTK_POPOVER(s.icon));
}

void hideIcon() {
  State& s = state();
  if (!s.icon) return;
  gtk_popover_popdown(GTK_POPOVER(s.icon));
  gtk_widget_unparent(std::exchange(s.icon, nullptr));
}

/// Moves the drag to p of the host: over the deepest view under it that
/// takes the drag (views that refused it once are passed over for their
/// parents), or over none outside the host.
void follow(Point p) {
  State& s = state();
  DragOperation* op = s.operation;
  if (!op || !s.host) return;
  NativeView* root = s.host->root();
  Rect bounds;
  root->getSize(bounds);
  if (p.x < 0 || p.y < 0 || p.x >= bounds.getWidth() || p.y >= bounds.getHeight()) {
    op->moveTo(nullptr, p);
    return;
  }
  NativeView* view = s.host->findViewAt(p);
  // The view that took the drag keeps it while the pointer is within it:
  // what it shows above itself (the drag's marks) is no target.
  NativeView* target = op->getTarget();
  if (target && target->getDragHandler())
    for (NativeView* v = view; v; v = NativeView::from(v->getParentView()))
      if (v == target) {
        view = target;
        break;
      }
  while (view) {
    NativeView* parent = NativeView::from(view->getParentView());
    if (isRefused(view) && parent) {
      view = parent;
      continue;
    }
    Point local = p;
    view->windowToView(local);
    // Entering may change the tree under the pointer: both stay alive.
    view->retain();
    if (parent) parent->retain();
    op->moveTo(view, local);
    const bool refused = op->getTarget() == view && !view->getDragHandler() && parent;
    if (refused) {
      s.refused.push_back(view);  // the reference passes on
    } else {
      view->release();
    }
    if (parent) parent->release();
    if (!refused) return;
    view = parent;
  }
}

bool detect(INativeView*, const MouseEvent&) {
  State& s = state();
  if (!s.host) return false;
  if (s.decision == Decision::kUndecided && !s.detecting) {
    s.detecting = true;
    RunLoop& loop = RunLoop::instance();
    while (s.decision == Decision::kUndecided && !loop.isQuitting())
      loop.runUntil([&s] { return s.decision != Decision::kUndecided; }, kWaitMs);
    s.detecting = false;
  }
  return s.decision == Decision::kDrag;
}

void drive(DragOperation& op) {
  State& s = state();
  if (!s.host || s.decision != Decision::kDrag || s.operation) return;  // canceled by run
  s.operation = &op;
  showIcon(op);
  follow(s.pointer);
  RunLoop& loop = RunLoop::instance();
  while (op.getEnding() == IDragOperation::kNotRun && s.host && !loop.isQuitting())
    loop.runUntil([&op, &s] { return op.getEnding() != IDragOperation::kNotRun || !s.host; }, kWaitMs);
  hideIcon();
  s.operation = nullptr;
  s.decision = Decision::kNone;  // one drag per press
  clearRefused();
}

}  // namespace

void GtkDragDriver::install() {
  state().installed = true;
  DragOperation::setDriver(&drive);
  DragOperation::setDetector(&detect);
}

void GtkDragDriver::uninstall() {
  if (!state().installed) return;
  state().installed = false;
  DragOperation::setDriver({});
  DragOperation::setDetector({});
}

bool GtkDragDriver::isInstalled() { return state().installed; }

void GtkDragDriver::pressed(GtkViewHost* host, Point p) {
  State& s = state();
  if (s.operation || s.detecting) return;  // a press of the running drag's
  s.host = host;
  s.press = p;
  s.pointer = p;
  s.decision = Decision::kUndecided;
  s.broken = false;
}

bool GtkDragDriver::takeMove(GtkViewHost* host, Point p) {
  State& s = state();
  if (host != s.host) return false;
  s.pointer = p;
  if (s.broken) return true;
  if (s.operation) {
    moveIcon(p);
    follow(p);
    return true;
  }
  if (s.decision == Decision::kUndecided &&
      (std::abs(p.x - s.press.x) > kThreshold || std::abs(p.y - s.press.y) > kThreshold))
    s.decision = Decision::kDrag;
  return s.detecting;
}

GtkDragDriver::Release GtkDragDriver::takeRelease(GtkViewHost* host, Point p) {
  State& s = state();
  if (host != s.host) return kNotTaken;
  s.pointer = p;
  if (std::exchange(s.broken, false)) return kTaken;
  if (s.operation) {
    // Out of sight before the drop, so what the drop asks (a question)
    // shows alone; the popover itself goes once the drag has ended.
    if (s.icon) gtk_widget_set_visible(s.icon, FALSE);
    follow(p);
    s.operation->releasePointer();
    return kTaken;
  }
  const bool detecting = s.detecting;
  if (s.decision == Decision::kUndecided) s.decision = Decision::kClick;
  return detecting ? kLater : kNotTaken;
}

bool GtkDragDriver::takeKey(GtkViewHost* host, const KeyEvent& key) {
  State& s = state();
  if (host != s.host || !s.operation || key.getCode() != KeyEvent::kEscape) return false;
  s.broken = true;
  hideIcon();
  s.operation->cancel();
  return true;
}

void GtkDragDriver::forget(GtkViewHost* host) {
  State& s = state();
  if (host != s.host) return;
  hideIcon();  // before the host's area goes
  if (s.operation) s.operation->cancel();
  if (s.decision == Decision::kUndecided) s.decision = Decision::kClick;
  s.host = nullptr;
}
