#pragma once

#include <cstdint>

#include "base/interpolators/interpolator.h"

/// How a response curve is drawn: its colour (the alpha byte is replaced by
/// the opacity), opacity, line width, whether the area between the curve
/// and the 0 dB line is filled, and the two mappings that place a value:
/// the value mapping normalises a level to 0..1, the pixel mapping turns
/// 0..1 into a row. Both mappings are lent by the display that owns the
/// record; a record without them draws nothing.
struct CurveStyle {
  uint32_t color = 0xFF868686u;
  float opacity = 1.f;
  float weight = 1.f;
  bool fill = false;
  const Core::Interpolator* valueMapping = nullptr;
  const Core::Interpolator* pixelMapping = nullptr;
};
