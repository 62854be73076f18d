#pragma once
// Rounding of display values to whole numbers, shared by the percent
// formatter, the level meters and the display style readers.

#include <cmath>
#include <cstdint>
#include <limits>

/// x rounded half away from zero (x - 0.5 truncated when x < 0, else x + 0.5
/// truncated). NaN gives 0; values beyond the int32 range saturate.
inline int32_t roundToInt(double x) {
  if (std::isnan(x)) return 0;
  double r = x < 0 ? std::trunc(x - 0.5) : std::trunc(x + 0.5);
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}
