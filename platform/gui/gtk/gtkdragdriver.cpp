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
#include "platform/text/objectreference.h"

namespace {

enum class Decision { kNone, kUndecided, kDrag, kClick };

struct State {
  bool installed = false;
  GtkViewHost* host = nullptr;  // lent: the host of the current press
  Point press;
  Point pointer;
  Decision decision = Decision::kNone;
  bool detecting = false;
  bool broken = false;                               // the drag of the press was broken off: its release is ours
  DragOperation* operation = nullptr;                // lent while it runs
  std::vector<ObjectReference<NativeView>> refused;  // views that took no handler in this drag
  ObjectReference<IImage> icon;                      // the drag's icon, which the host paints beside the pointer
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

void clearRefused() { state().refused.clear(); }

/// How far the icon's top left corner keeps from the pointer, so that it
/// hides neither the pointer nor the spot it points at.
constexpr int kIconOffset = 12;

/// Where the icon lies in the host's area (empty without one).
GdkRectangle iconArea() {
  const State& s = state();
  if (!s.icon) return GdkRectangle{0, 0, 0, 0};
  return GdkRectangle{s.pointer.x + kIconOffset, s.pointer.y + kIconOffset, s.icon->getWidth(), s.icon->getHeight()};
}

/// Places the icon beside p of the host: the host's area paints it anew.
void moveIcon(Point p) {
  State& s = state();
  s.pointer = p;
  if (s.icon && s.host) gtk_widget_queue_draw(s.host->widget());
}

/// Takes the operation's icon (when it has one this display can paint):
/// the host paints it over its views beside the pointer, so no window of
/// its own can come between the pointer and what is pressed next.
void showIcon(DragOperation& op) {
  State& s = state();
  IImage* image = op.getIcon();
  if (!s.host || s.icon || !image || !queryReference<ICairoSurface>(image)) return;
  s.icon.assign(image);
  moveIcon(s.pointer);
}

/// True when an icon was shown (its host paints without it next).
bool hideIcon() {
  State& s = state();
  if (!s.icon) return false;
  s.icon = nullptr;
  if (s.host) gtk_widget_queue_draw(s.host->widget());
  return true;
}

/// How long a drop waits for its host to paint without the icon: a window
/// that is not shown paints nothing.
constexpr int64_t kPaintWaitMs = 2000;

/// Turns the loop until host has painted once more and the display has
/// taken the frame (a round trip), or until host has gone.
void waitForPaint(GtkViewHost* host) {
  const int64_t painted = host->countPaints();
  RunLoop::instance().runUntil([host, painted] { return state().host != host || host->countPaints() > painted; },
                               kPaintWaitMs);
  if (state().host == host) gdk_display_sync(gtk_widget_get_display(host->widget()));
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
    ObjectReference<NativeView> held(view), heldParent(parent);
    op->moveTo(view, local);
    const bool refused = op->getTarget() == view && !view->getDragHandler() && parent;
    if (!refused) return;
    s.refused.push_back(std::move(held));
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
    // shows alone: the frame without the icon reaches the screen first,
    // or the icon would stand where the pointer left it while the question
    // waits for an answer.
    if (hideIcon()) waitForPaint(host);
    if (host != s.host || !s.operation || s.operation->getEnding() != IDragOperation::kNotRun)
      return kTaken;  // the host went, or Escape ended the drag, meanwhile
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
  hideIcon();
  if (s.operation) s.operation->cancel();
  if (s.decision == Decision::kUndecided) s.decision = Decision::kClick;
  s.host = nullptr;
}

void GtkDragDriver::snapshotIcon(GtkViewHost* host, GtkSnapshot* snapshot) {
  State& s = state();
  if (host != s.host || !s.icon || !snapshot) return;
  auto surface = queryReference<ICairoSurface>(s.icon.get());
  if (!surface) return;
  const GdkRectangle at = iconArea();
  if (at.width <= 0 || at.height <= 0) return;
  const graphene_rect_t bounds = GRAPHENE_RECT_INIT(static_cast<float>(at.x), static_cast<float>(at.y),
                                                    static_cast<float>(at.width), static_cast<float>(at.height));
  cairo_t* cr = gtk_snapshot_append_cairo(snapshot, &bounds);
  cairo_set_source_surface(cr, surface->getSurface(), at.x, at.y);
  cairo_paint(cr);
  cairo_destroy(cr);
}
