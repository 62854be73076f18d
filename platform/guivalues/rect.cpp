#include "platform/guivalues/rect.h"

#include <algorithm>

Rect& Rect::centerIn(const Rect& outer) {
  // 32-bit wrapping arithmetic throughout, as the edges are plain integers:
  // done in unsigned so huge rectangles wrap instead of overflowing.
  auto sub = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  };
  auto add = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  };

  int32_t w = sub(right, left);
  left = sub(add(outer.left, sub(outer.right, outer.left) / 2), w / 2);
  right = add(left, w);
  int32_t h = sub(bottom, top);
  top = sub(add(outer.top, sub(outer.bottom, outer.top) / 2), h / 2);
  bottom = add(top, h);
  return *this;
}

bool Rect::intersect(const Rect& other) {
  left = std::max(left, other.left);
  top = std::max(top, other.top);
  right = std::min(right, other.right);
  bottom = std::min(bottom, other.bottom);
  if (right < left) right = left;
  if (bottom < top) bottom = top;
  return !isEmpty();
}
