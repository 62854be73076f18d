#pragma once

#include "base/interpolators/interpolator.h"

namespace Core {

/** Equal ratios of value per equal steps of position (frequencies). Also 0 both ways for a range that touches or
 * crosses zero. Both directions give 0 for an empty or inverted range. */
class LogInterpolator : public Interpolator {
 public:
  LogInterpolator() noexcept = default;

  float getValue(float normalized) const override;
  float getNormalized(float value) const override;
};

}  // namespace Core
