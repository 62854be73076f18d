#pragma once

#include "base/interpolators/interpolator.h"

namespace Core {

/**
 * Piecewise linear curve through a table of breakpoints (meter scales).
 * Positions must rise from 0 to 1 and values rise from the first to the
 * last breakpoint; the range is always the first and last value, so
 * setRange does nothing.
 *
 * The table is lent: it must outlive the interpolator (a static array).
 * An empty or null table gives the empty range 0..0, for which both
 * directions answer 0.
 */
class TableInterpolator : public Interpolator {
 public:
  struct Point {
    float position;
    float value;
  };

  TableInterpolator(int count, const Point* points) noexcept;

  void setRange(float min, float max, float factor) override;
  float getValue(float normalized) const override;
  float getNormalized(float value) const override;

  int getCount() const noexcept { return count; }
  const Point* getPoints() const noexcept { return points; }

 private:
  const Point* points;
  int count;
};

}  // namespace Core
