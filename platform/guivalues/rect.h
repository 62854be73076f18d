#pragma once
// A rectangle in view coordinates. The left and top edges belong to it, the
// right and bottom edges do not: a point lies inside when left <= x < right
// and top <= y < bottom. Nothing normalises a rectangle: one with
// right <= left or bottom <= top contains no point.

#include <cstdint>

#include "platform/guivalues/point.h"

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t getWidth() const { return right - left; }
  int32_t getHeight() const { return bottom - top; }
  /// True when the rectangle contains no point.
  bool isEmpty() const { return right <= left || bottom <= top; }
  bool pointInside(const Point& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }

  /// Moves this rectangle, keeping its width and height, so that it is
  /// centred in outer (each half truncated toward zero); answers this
  /// rectangle.
  Rect& centerIn(const Rect& outer);

  /// Makes this rectangle the part it shares with other. When they share no
  /// point, the result is empty (its right edge moved to its left edge, its
  /// bottom to its top, at the overlap's corner) and the answer is false;
  /// true when the result contains a point.
  bool intersect(const Rect& other);

  bool operator==(const Rect&) const = default;
};
