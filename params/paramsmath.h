#pragma once
// Small numeric helpers shared by the curves and parameters.

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace ParamsMath {

/// The double as a float; values beyond the float range become the largest
/// float of their sign (a plain narrowing of those is undefined), NaN stays
/// NaN.
inline float narrow(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

/// 0 below 0, else the smaller of x and 1 (NaN gives 0).
inline double clamp01(double x) { return x >= 0.0 ? (x < 1.0 ? x : 1.0) : 0.0; }

/// A finite double truncated toward zero, then its low 32 bits as a signed
/// integer (the integer parameters' reading of a double). Non-finite gives 0.
inline int32_t truncateToInt32(double value) {
  if (!std::isfinite(value)) return 0;
  double t = std::trunc(value);
  double m = std::fmod(t, 4294967296.0);  // exact, keeps the sign of t
  if (m < 0) m += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(m));
}

}  // namespace ParamsMath
