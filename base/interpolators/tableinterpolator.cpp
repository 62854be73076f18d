/*
 * Finds the first segment whose upper end reaches the input and interpolates inside it, by
 * position one way and by value the other.
 */
#include "base/interpolators/tableinterpolator.h"

namespace Core {

TableInterpolator::TableInterpolator(int count, const Point* points) noexcept
    : Interpolator(0.f, 0.f, 1.f), points(count > 0 ? points : nullptr), count(points && count > 0 ? count : 0) {
  // Tests the member, not the parameter: a positive count with a null table has already become 0
  // there.
  if (this->count > 0) {
    min = points[0].value;
    max = points[this->count - 1].value;
  }
}

void TableInterpolator::setRange(float, float, float) {}

float TableInterpolator::getValue(float x) const {
  if (span() <= 0.f) return 0.f;
  x = x < 0.f ? 0.f : (x >= 1.f ? 1.f : x);
  for (int i = 0; i + 1 < count; i++) {
    const Point& lo = points[i];
    const Point& hi = points[i + 1];
    // A position shared by two segments is answered by the earlier one.
    if (hi.position >= x) {
      float width = hi.position - lo.position;
      if (width <= 0.f)  // a vertical step: no division by zero
        return lo.value;
      return (x - lo.position) / width * (hi.value - lo.value) + lo.value;
    }
  }
  return max;
}

float TableInterpolator::getNormalized(float v) const {
  if (span() <= 0.f) return 0.f;
  v = clampValue(v);
  for (int i = 0; i + 1 < count; i++) {
    const Point& lo = points[i];
    const Point& hi = points[i + 1];
    if (hi.value >= v) {
      float height = hi.value - lo.value;
      if (height <= 0.f)  // a flat stretch: its first position
        return lo.position;
      // With points (0, 0), (0.5, 10) and (1, 100), 55 gives 45 / 90 * 0.5 + 0.5 = 0.75.
      return (v - lo.value) / height * (hi.position - lo.position) + lo.position;
    }
  }
  return 1.f;
}

}  // namespace Core
