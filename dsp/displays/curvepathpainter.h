#pragma once

#include <cstdint>

struct CurveStyle;
class IGraphics;

/// Draws a curve given as one value per pixel column from column 0: a
/// stroked path, and with fill the area between it and the 0 dB line at an
/// eighth of the line's alpha underneath. The row of a value v is the pixel
/// mapping of (1 - normalised v), plus 0.5. A value that is NaN is drawn at
/// the bottom of the value range; infinities are clamped by the mapping.
class CurvePathPainter {
 public:
  /// Nothing for count < 1, null values or a style without mappings.
  static void paint(const CurveStyle& style, IGraphics& port, const float* values, int32_t count);
  /// The row of v under style (the mappings must be set).
  static float rowOf(const CurveStyle& style, float v);
};
