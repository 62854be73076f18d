#pragma once

#include "base/interpolators/interpolator.h"

namespace Core {

/** Straight line from min (position 0) to max (position 1), clamped at both ends. Both directions give 0 for an empty
 * or inverted range. */
class LinearInterpolator : public Interpolator {
 public:
  LinearInterpolator() noexcept = default;

  float getValue(float normalized) const override;
  float getNormalized(float value) const override;
};

}  // namespace Core
