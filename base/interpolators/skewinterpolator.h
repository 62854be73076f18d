#pragma once

#include "base/interpolators/interpolator.h"
#include "base/interpolators/zoominterpolator.h"

/// Power law that puts a chosen middle value at position 0.5 ("skew" and
/// "fadergain"). A plain interpolator: owned by whoever creates it.
///
/// After creation: range 0.1..10, factor 1, and the embedded power law 0..1
/// with factor 1 (the mapping is the power law's until setRange runs).
class SkewInterpolator : public Core::Interpolator {
 public:
  SkewInterpolator();

  /// Stores (min, max, mid) and sets the power law to (min, max, f) with
  /// f = -ln 2 / ln((mid - min) / (max - min)), so mid lands at 0.5. A range
  /// that gives no usable exponent (empty or inverted range, mid not strictly
  /// inside it, which would divide by zero or take the log of 0) gives f = 1,
  /// a straight line.
  void setRange(float min, float max, float mid) override;
  float getValue(float normalized) const override;
  float getNormalized(float value) const override;

  /// The embedded power law (lent).
  const Core::ZoomInterpolator& getZoom() const { return zoom_; }

 private:
  Core::ZoomInterpolator zoom_;
};
