#pragma once
// The parts of a window to paint again, in window coordinates (the root
// view's): a short list of rectangles that together cover every area added.
// A display collects its view tree's damage into one before a frame, paints
// only there (ViewRenderer::renderDamage) and hands the screen only those
// pixels.
//
// Holds plain rectangles; the views collected are only read (and their
// damage taken). GUI thread only.

#include <cstddef>
#include <vector>

#include "platform/guivalues/rect.h"

class NativeView;

class ViewDamage {
 public:
  /// The most rectangles kept: beyond it the two whose union grows least
  /// are merged, so a frame with many small changes stays cheap to clip to.
  static constexpr size_t kMaxRects = 32;

  /// Adds rect (empty: nothing). A rectangle inside one kept is dropped,
  /// kept ones inside it go, and overlapping ones whose union covers no
  /// more than both are merged.
  void add(const Rect& rect);
  /// Takes the damage of every view of root's tree (NativeView::takeDamage),
  /// each moved to window coordinates and cut to what the view and its
  /// parents show; the damage of views that show nothing is forgotten.
  /// root is lent; its own top left corner is the window's origin.
  void collect(NativeView* root);
  void clear() { rects_.clear(); }
  bool isEmpty() const { return rects_.empty(); }
  const std::vector<Rect>& getRects() const { return rects_; }
  /// The smallest rectangle holding all (empty when there is none).
  Rect getBounds() const;
  /// The smallest rectangle holding what of the damage lies in area
  /// (empty when none does).
  Rect within(const Rect& area) const;
  /// True when rect lies wholly inside one of the rectangles.
  bool covers(const Rect& rect) const;

 private:
  void merge();

  std::vector<Rect> rects_;
};
