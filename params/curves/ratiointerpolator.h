#pragma once

#include "base/interpolators/interpolator.h"
#include "base/interpolators/linearinterpolator.h"

/// Law for compression ratios, linear in 1 - 1/ratio ("ratio"). A plain
/// interpolator: owned by whoever creates it.
///
/// After creation: range 1..20, factor -1, embedded straight line 0..0.95.
class RatioInterpolator : public Core::Interpolator {
 public:
  RatioInterpolator();

  /// Stores the three and sets the embedded line to (1 - 1/min, 1 - 1/max).
  /// A range with a bound of 0 or a non-finite bound (1/0) is refused: the
  /// interpolator stays as it was.
  void setRange(float min, float max, float factor) override;
  /// 1 / (1 - y) with y the embedded line's value, or max when y >= 1.
  float getValue(float normalized) const override;
  /// The embedded line's position of 1 - 1/r (of 0 when r <= 0).
  float getNormalized(float value) const override;

 private:
  Core::LinearInterpolator linear_;
};
