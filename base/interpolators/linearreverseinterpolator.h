#pragma once

#include "base/interpolators/interpolator.h"

namespace Core {

/** Straight line from max (position 0) down to min (position 1), clamped at both ends. Both directions give 0 for an
 * empty or inverted range. */
class LinearReverseInterpolator : public Interpolator {
 public:
  LinearReverseInterpolator() noexcept = default;

  float getValue(float normalized) const override;
  float getNormalized(float value) const override;
};

}  // namespace Core
