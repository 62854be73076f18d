#pragma once
// The numerics every response curve shares: the fixed design rate, the
// logarithmic frequency grid, the squared magnitude of a section, the fast
// square root and the dB floor.
//
// A curve is designed and evaluated in double precision and written as
// floats: near 20 Hz 1 - cos w is about 1e-6, and single precision loses
// the digits that decide the low end of a high-pass or a narrow band there.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#include "dsp/curves/biquadcoefficients.h"

namespace ResponseMath {

/// Every curve is designed at this rate, whatever rate the device runs at.
inline constexpr double kSampleRate = 88200.0;
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kPiOverRate = kPi / kSampleRate;
/// Ratios below this (-144 dB) are written as -144 dB.
inline constexpr double kFloorRatio = 6.309573e-8;
inline constexpr float kFloorDb = -144.0f;
/// A ratio above this (a pole on the unit circle of a degenerate design)
/// is written as +144 dB, so no curve holds an infinity.
inline constexpr double kCeilingRatio = 1.0 / kFloorRatio;
inline constexpr float kCeilingDb = 144.0f;
/// 20 log10(2): dB per octave of ratio, for log2.
inline constexpr double kDbPerLog2 = 6.0205999132796239;

/// The float that a decimal design constant was when the designs were
/// written in single precision. Several constants only cancel as floats
/// (pairs such as 4597.0313 = 2 x 2298.5156), so they are rounded to float
/// before the double-precision design uses them.
constexpr double f32(double constant) { return static_cast<double>(static_cast<float>(constant)); }

/// 1 / sqrt(value) by the fast inverse square root: a start value from the
/// float's bits (0x5F3759DF minus half of them), refined by two Newton
/// steps. Its small error is part of the drawn curves. Infinity for 0,
/// negative, subnormal and NaN input; large input counts as the largest
/// float.
inline float fastInverseSqrt(double value) {
  if (!(value >= static_cast<double>(std::numeric_limits<float>::min()))) return std::numeric_limits<float>::infinity();
  const float x = value < static_cast<double>(std::numeric_limits<float>::max()) ? static_cast<float>(value)
                                                                                 : std::numeric_limits<float>::max();
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits = 0x5F3759DFu - (bits >> 1);
  float y;
  std::memcpy(&y, &bits, sizeof y);
  const float half = 0.5f * x;
  y = y * (1.5f - half * y * y);
  y = y * (1.5f - half * y * y);
  return y;
}

/// sqrt(value) as value times its fast inverse square root; 0 where that is
/// infinite.
inline float fastSqrt(double value) {
  const float y = fastInverseSqrt(value);
  return std::isinf(y) ? 0.0f : static_cast<float>(value) * y;
}

/// A magnitude ratio in dB: -144 below the floor (NaN included), +144 above
/// the ceiling.
inline float ratioToDb(double ratio) {
  if (!(ratio >= kFloorRatio)) return kFloorDb;
  if (ratio > kCeilingRatio) return kCeilingDb;
  // The value is a float: the float logarithm keeps every digit it has.
  return static_cast<float>(kDbPerLog2) * std::log2(static_cast<float>(ratio));
}

/// |H(e^jw)| of a section from cos w and sin w:
///   numerator   re = b0 cos 2w + b1 cos w + b2,  im = sin w (2 b0 cos w + b1)
///   denominator re = cos 2w + d1 cos w + d2,     im = sin w (2 cos w + d1)
/// (cos 2w as cos^2 w - sin^2 w), the numerator's magnitude through fastSqrt
/// and the denominator's reciprocal through fastInverseSqrt (no division
/// per point). A notch's numerator is exactly 0 at its centre. A zero
/// denominator gives infinity (NaN when the numerator is 0 too), which
/// ratioToDb bounds.
inline double sectionRatio(const BiquadCoefficients& k, double cosW, double sinW) {
  const double cos2W = cosW * cosW - sinW * sinW;
  const double nRe = k.b0 * cos2W + k.b1 * cosW + k.b2;
  const double nIm = sinW * (2.0 * k.b0 * cosW + k.b1);
  const double dRe = cos2W + k.d1 * cosW + k.d2;
  const double dIm = sinW * (2.0 * cosW + k.d1);
  return static_cast<double>(fastSqrt(nRe * nRe + nIm * nIm)) * fastInverseSqrt(dRe * dRe + dIm * dIm);
}

/// The logarithmic grid of a curve: count points from fmin, each the one
/// before times (fmax / fmin)^(1 / count), so the last lies below fmax.
struct FrequencyGrid {
  double first = 0.0;
  double step = 1.0;

  /// False (no grid) unless count > 0 and both ends are finite and above 0.
  bool set(int32_t count, float fmin, float fmax) {
    if (count <= 0 || !std::isfinite(fmin) || !std::isfinite(fmax) || !(fmin > 0.0f) || !(fmax > 0.0f)) return false;
    first = fmin;
    step = std::pow(static_cast<double>(fmax) / fmin, 1.0 / count);
    return true;
  }
};

/// w = 2 pi f / fs.
inline double angleOf(double frequency) { return 2.0 * frequency * kPiOverRate; }

}  // namespace ResponseMath
