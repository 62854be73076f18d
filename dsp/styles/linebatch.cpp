/*
 * Gathers segments as point pairs and hands them to the port as one line list. Colour and
 * smoothing are read only at flush, so they apply to everything collected; flush before changing
 * either.
 */
#include "dsp/styles/linebatch.h"

#include "platform/gui/graphics/igraphics.h"

LineBatch::LineBatch(int32_t capacity) : pen_(0xFF000000u, 1.f), capacity_(capacity < 2 ? 2 : capacity) {
  points_.reserve(static_cast<size_t>(capacity_));
}

LineBatch& LineBatch::shared() {
  static LineBatch batch;
  return batch;
}

bool LineBatch::addSegment(Point p1, Point p2) {
  // With an odd capacity the last place stays unused: at 5, two segments fit and 4 + 2 > 5 refuses
  // the third.
  if (countPoints() + 2 > capacity_) return false;
  points_.push_back(p1);
  points_.push_back(p2);
  return true;
}

void LineBatch::addOrFlush(IGraphics& port, Point p1, Point p2) {
  if (addSegment(p1, p2)) return;
  flush(port);
  (void)addSegment(p1, p2);  // an empty batch always takes one segment
}

void LineBatch::flush(IGraphics& port) {
  if (points_.empty()) return;
  int32_t old = port.getFlags();
  port.setFlags(antialias_ ? old & ~IGraphics::kAliased : old | IGraphics::kAliased);
  port.drawLines(points_.data(), countPoints(), pen_);
  port.setFlags(old);
  points_.clear();
}
