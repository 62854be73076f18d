#pragma once
// A GtkDrawingArea showing a tree of native views: the tree paints through
// the cairo drawing of the views (the code that renders them to PNG) into
// the area's context; presses, drags, moves, wheel turns and touches reach
// the view under the pointer (a press not taken there goes on to its
// parents; the view that took it keeps the pointer until the release).
// While GtkDragDriver detects or runs a drag of a press, it takes the
// pointer's moves and release. Input is handed to the run loop as input of its next pass, so
// view handlers never run inside GLib's dispatch.
//
// Owns one reference to the root view and the widget's (floating) reference
// until the widget is put into a container. GUI thread only.

#include <gtk/gtk.h>

#include <memory>

#include "platform/gui/graphics/point.h"

class NativeView;

class GtkViewHost {
 public:
  /// Hosts root (retained; made a window of scale 1, sized to the area).
  explicit GtkViewHost(NativeView* root);
  ~GtkViewHost();
  GtkViewHost(const GtkViewHost&) = delete;
  GtkViewHost& operator=(const GtkViewHost&) = delete;

  GtkWidget* widget() const { return area_; }
  NativeView* root() const { return root_; }

  /// Queues a repaint when a view of the tree was invalidated or asked to
  /// be redrawn since the last check; true when it did.
  bool syncInvalidation();
  /// The view of the tree under p (root coordinates): the deepest child
  /// whose rectangle holds it, else the root. Lent.
  NativeView* findViewAt(Point p) const;
  /// Paints counted so far.
  int64_t countPaints() const { return paints_; }

 private:
  static void onDraw(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer self);
  static void onResize(GtkDrawingArea* area, int width, int height, gpointer self);
  static void onDragBegin(GtkGestureDrag* gesture, double x, double y, gpointer self);
  static void onDragUpdate(GtkGestureDrag* gesture, double dx, double dy, gpointer self);
  static void onDragEnd(GtkGestureDrag* gesture, double dx, double dy, gpointer self);
  static void onMotion(GtkEventControllerMotion* motion, double x, double y, gpointer self);
  static gboolean onScroll(GtkEventControllerScroll* scroll, double dx, double dy, gpointer self);

  uint32_t keysOf(GtkEventController* controller) const;
  void press(Point p, uint32_t keys);
  void move(Point p, uint32_t keys);
  void release(Point p, uint32_t keys);
  void post(void (GtkViewHost::*what)(Point, uint32_t), Point p, uint32_t keys);

  NativeView* root_;
  GtkWidget* area_;
  NativeView* tracking_ = nullptr;  // retained while a press lasts
  double dragStartX_ = 0;
  double dragStartY_ = 0;
  Point lastPointer_;
  int64_t seenInvalidations_ = -1;
  int64_t paints_ = 0;
  std::shared_ptr<bool> alive_;  // false once the host is gone: queued input is dropped
};
