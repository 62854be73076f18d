#pragma once

#include <cstdint>

class IDynamicsCurve;

/// The static transfer curve of a dynamics block: the output level for an
/// input level, both in dB.
///
/// A compressor (threshold t, slope s = 1 / ratio, knee half-width k, gain
/// g) passes levels up to t - k unchanged (plus g), reduces those from t + k
/// up by the ratio, and blends the two over the knee:
///   x <= t - k:  y = x + g
///   x >= t + k:  y = t + s (x - t) + g
///   between:     y = x + g - (1 - s) (x - t + k)^2 / (4 k)
/// An expander runs at slope 1 / ratio below the threshold up to (t, t + g)
/// and at unity slope above it; the other types are the unity line plus g.
///
/// Values that are not finite are taken as neutral (ratio 1, knee 0, gain
/// 0, threshold -144 dB); a ratio counts as at least 1e-8 and a negative
/// knee as 0, so the curve is finite wherever the input is.
class DynamicsTransferCurve {
 public:
  DynamicsTransferCurve(int32_t type, float threshold, float ratio, float knee, float gain);
  /// The curve a source's current values give: threshold 2, the ratio 2 for
  /// a compressor and 1 for every other type, the knee and gain 0.
  static DynamicsTransferCurve of(const IDynamicsCurve& source);

  double outputLevel(double input) const;

 private:
  int32_t type_;
  double threshold_;
  double slope_;
  double knee_;
  double gain_;
};
