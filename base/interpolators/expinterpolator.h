#pragma once

#include "base/interpolators/interpolator.h"

/// Exponential law through a middle value at position 0.5 ("exp"). A plain
/// interpolator: owned by whoever creates it.
///
/// After creation: range 0..1 with middle 0.1 and the coefficients of that
/// range (offset -0.0125, scale 0.0125, log ratio ln 81).
class ExpInterpolator : public Core::Interpolator {
 public:
  ExpInterpolator();

  /// Stores (min, max, mid). Only when mid lies strictly inside the range and
  /// not exactly halfway are the coefficients recomputed; otherwise the
  /// mapping keeps those of the previous range.
  void setRange(float min, float max, float mid) override;
  /// e^(logRatio * clamp01(x)) * scale + offset.
  float getValue(float normalized) const override;
  /// ln((clamp(v) - offset) / scale) / logRatio.
  float getNormalized(float value) const override;

  float getOffset() const { return offset_; }
  float getScale() const { return scale_; }
  float getLogRatio() const { return logRatio_; }

 private:
  float offset_;
  float scale_;
  float inverseScale_;
  float logRatio_;
  float inverseLogRatio_;
};
