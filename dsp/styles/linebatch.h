#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/graphics/pen.h"
#include "platform/guivalues/point.h"

class IGraphics;

/// Collects line segments so that a grid is drawn with one call per colour:
/// a pen (width 1), up to a fixed number of points (two per segment) and
/// whether the lines are drawn smoothed (off: grids stay crisp). The batch
/// does not grow: when it is full, the painter flushes it and adds again.
///
/// Owns its point storage. Not thread-safe; the shared instance serves the
/// graph painters on the GUI thread.
class LineBatch {
 public:
  static constexpr int32_t kCapacity = 16384;

  /// An empty batch that holds capacity points (at least 2).
  explicit LineBatch(int32_t capacity = kCapacity);

  /// The batch the graph painters share (lives until exit).
  static LineBatch& shared();

  /// Adds the segment p1-p2; false, nothing added, when the batch is full.
  [[nodiscard]] bool addSegment(Point p1, Point p2);
  /// Adds the segment, flushing into port first when the batch is full.
  void addOrFlush(IGraphics& port, Point p1, Point p2);
  /// Draws every collected segment as one line list with the pen, with
  /// smoothing as the batch's flag says (the port's flags are restored
  /// afterwards), and empties the batch. Nothing is drawn when it is empty.
  void flush(IGraphics& port);

  void setColor(uint32_t color) { pen_.color = color; }
  const Pen& getPen() const { return pen_; }
  void setAntialias(bool on) { antialias_ = on; }
  bool getAntialias() const { return antialias_; }
  int32_t countPoints() const { return static_cast<int32_t>(points_.size()); }
  int32_t getCapacity() const { return capacity_; }

 private:
  Pen pen_;
  std::vector<Point> points_;
  int32_t capacity_;
  bool antialias_ = false;
};
