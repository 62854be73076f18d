#pragma once
// Numbers from devices reach drawing code: a NaN or an infinity must never
// reach a conversion to an integer or a cairo call. Coordinates are also
// kept within a range cairo's fixed-point arithmetic holds.

#include <cmath>

/// The largest coordinate magnitude handed to cairo.
inline constexpr double kMaxCoordinate = 1 << 22;

inline bool isFiniteNumber(double x) { return std::isfinite(x); }

/// x clamped to +-kMaxCoordinate; NaN gives 0.
inline double safeCoordinate(double x) {
  if (std::isnan(x)) return 0;
  if (x > kMaxCoordinate) return kMaxCoordinate;
  if (x < -kMaxCoordinate) return -kMaxCoordinate;
  return x;
}
