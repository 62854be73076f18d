#pragma once
// Turning computed positions into pixels. Levels come from devices, so a
// value may be NaN or infinite: these conversions never hand such a value
// to a float-to-int conversion (NaN gives 0, the rest is clamped to a range
// the drawing layer holds).

#include <cmath>
#include <cstdint>

#include "platform/gui/graphics/safenumber.h"

namespace PixelMath {

/// x rounded half away from zero; NaN gives 0, the result is clamped to
/// +-kMaxCoordinate.
inline int32_t roundToPixel(double x) { return static_cast<int32_t>(std::round(safeCoordinate(x))); }

/// x with its fraction dropped; NaN gives 0, clamped as roundToPixel.
inline int32_t truncToPixel(double x) { return static_cast<int32_t>(safeCoordinate(x)); }

/// opacity x 255 clamped to 0..255 and truncated; NaN gives 0.
inline uint32_t alphaOf(double opacity) {
  double a = opacity * 255.0;
  if (!(a > 0)) return 0;
  return a >= 255.0 ? 255u : static_cast<uint32_t>(a);
}

/// v when finite, else fallback.
inline float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace PixelMath
