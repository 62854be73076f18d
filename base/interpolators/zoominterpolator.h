#pragma once

#include "base/interpolators/interpolator.h"

namespace Core {

/**
 * Power law: position = ((value - min) / span) ^ factor. A factor above 1
 * gives the upper part of the range more of the travel (with 2, half of the
 * range is reached at a quarter of the travel).
 *
 * A factor that is not a positive finite number (0 would make the inverse
 * infinite) is taken as 1, a straight line. Both directions give 0 for an
 * empty or inverted range.
 */
class ZoomInterpolator : public Interpolator {
 public:
  ZoomInterpolator() noexcept = default;

  void setRange(float min, float max, float factor) override;
  float getValue(float normalized) const override;
  float getNormalized(float value) const override;

  /** Always 1 / factor. */
  float getInverseFactor() const noexcept { return inverseFactor; }

 private:
  float inverseFactor = 1.f;
};

}  // namespace Core
