/*
 * Turns a value pair into a pixel and draws a round handle there. centreOf sends each value
 * through its value mapping to a fraction and then through its pixel mapping, and paint builds its
 * boxes around the result. setMappings must have supplied all four mappings before either has an
 * effect.
 */
#include "dsp/displays/curvehandlepainter.h"

#include <cmath>

#include "dsp/styles/pixelmath.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"

CurveHandlePainter::CurveHandlePainter(const Rect& rect) : rect(rect) {}

void CurveHandlePainter::setMappings(const Core::Interpolator* yValue, const Core::Interpolator* yPixel,
                                     const Core::Interpolator* xValue, const Core::Interpolator* xPixel) {
  yValue_ = yValue;
  yPixel_ = yPixel;
  xValue_ = xValue;
  xPixel_ = xPixel;
}

// A size is half the width of its box, so box and offset must change together to stay centred:
// size 3 at centre 50 covers 47 to 53.
void CurveHandlePainter::setSizes(int32_t handleSize, int32_t ringSize) {
  if (handleSize < 0) handleSize = 0;
  if (ringSize < 0) ringSize = 0;
  handleOffset = handleSize;
  handleRect = Rect{0, 0, 2 * handleSize, 2 * handleSize};
  ringOffset = ringSize;
  ringRect = Rect{0, 0, 2 * ringSize, 2 * ringSize};
}

bool CurveHandlePainter::centreOf(float x, float y, Point& out) const {
  if (!yValue_ || !yPixel_ || !xValue_ || !xPixel_) return false;
  // A NaN value sits at the start of its axis.
  float nx = std::isnan(x) ? 0.f : PixelMath::finiteOr(xValue_->getNormalized(x), 0.f);
  // finiteOr guards the mapping's result as well, so a fraction that is not finite also becomes 0.
  float ny = std::isnan(y) ? 0.f : PixelMath::finiteOr(yValue_->getNormalized(y), 0.f);
  out.x = PixelMath::roundToPixel(xPixel_->getValue(nx));
  // Rows grow downwards while values grow upwards, hence the flipped fraction.
  out.y = PixelMath::roundToPixel(yPixel_->getValue(1.f - ny));
  return true;
}

void CurveHandlePainter::paint(float x, float y, IGraphics& port, int32_t flags) const {
  Point c;
  if (!centreOf(x, y, c)) return;
  auto place = [&c](const Rect& size, int32_t offset) {
    return Rect{c.x - offset, c.y - offset, c.x - offset + size.getWidth(), c.y - offset + size.getHeight()};
  };
  const Rect handle = place(handleRect, handleOffset);
  uint32_t brush = Color::withAlpha(handleColor, PixelMath::alphaOf(opacity));
  if (flags & kRing) {
    port.fillEllipse(place(ringRect, ringOffset), Brush(ringColor));
    // The ring is filled first so that the handle stays on top. In ring mode neither takes the
    // opacity, which is applied to handleColor alone.
    brush = ringColor;
  }
  port.fillEllipse(handle, Brush(brush));
  if (flags & kOutline) port.drawEllipse(handle, Pen(brush, 0.f));
}
