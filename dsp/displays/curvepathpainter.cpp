/*
 * Turns one value per column into a single path that serves both the optional fill and the stroke.
 * rowOf places each value and the 0 dB baseline alike, so the filled area meets the curve exactly.
 * The fill is painted before the stroke and so lies under the line.
 */
#include "dsp/displays/curvepathpainter.h"

#include <cmath>

#include "core/object/objectreference.h"
#include "dsp/displays/curvestyle.h"
#include "dsp/styles/pixelmath.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/igraphicspath.h"

float CurvePathPainter::rowOf(const CurveStyle& style, float v) {
  float normalized = std::isnan(v) ? 0.f : style.valueMapping->getNormalized(v);
  return style.pixelMapping->getValue(1.f - normalized) + 0.5f;
}

void CurvePathPainter::paint(const CurveStyle& style, IGraphics& port, const float* values, int32_t count) {
  // Checked first because rowOf uses both mappings without a test and values[0] is read below.
  if (count < 1 || !values || !style.valueMapping || !style.pixelMapping) return;
  auto path = adoptReference(GetGraphicsHelper()->createPath(0));
  if (!path) return;
  const Pen pen(Color::withAlpha(style.color, PixelMath::alphaOf(style.opacity)), style.weight);
  const float first = rowOf(style, values[0]);
  if (style.fill) {
    const float zero = rowOf(style, 0.f);
    // The filled shape starts at column -1, outside the view. The same path is stroked later, so
    // its upright side must not fall on a visible column.
    path->moveTo(PointF{-1.f, zero});
    path->lineTo(PointF{-1.f, first});
    path->lineTo(PointF{0.f, first});
  } else {
    path->moveTo(PointF{0.f, first});
  }
  for (int32_t i = 1; i < count; ++i) path->lineTo(PointF{static_cast<float>(i), rowOf(style, values[i])});
  if (style.fill) {
    // The far side is also kept outside: 100 values fill columns 0 to 99 and the shape ends at
    // 101. The path is left unclosed, so the stroke has no segment along the baseline.
    const float end = static_cast<float>(count) + 1.f;
    path->lineTo(PointF{end, rowOf(style, values[count - 1])});
    path->lineTo(PointF{end, rowOf(style, 0.f)});
    // An eighth of the line's alpha: 255 / 8 = 31.875 per unit of opacity.
    port.fillPath(path.get(), Brush(Color::withAlpha(style.color, PixelMath::alphaOf(style.opacity / 8.0))));
  }
  port.strokePath(path.get(), pen);
}
