/*
 * Draws icons and check boxes through whatever graphics port it is given, using only that port's
 * calls. The painter has no state, so one constant instance serves all callers.
 */
#include "platform/gui/graphics/themepainter.h"

#include <algorithm>

#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/iimage.h"

const ThemePainter& ThemePainter::instance() {
  static const ThemePainter painter;
  return painter;
}

void ThemePainter::drawIcon(IGraphics* graphics, IImage* image, const Rect& rect, int32_t iconOptions,
                            float opacity) const {
  if (!graphics || !image || rect.isEmpty()) return;
  int32_t w = image->getWidth(), h = image->getHeight();
  if (w <= 0 || h <= 0) return;
  Rect target = rect;
  // With kIconScaled the target stays the whole rect, so the proportions may change.
  if (!(iconOptions & kIconScaled)) {
    // Own size, shrunk (keeping the proportions) only to fit.
    double fit = std::min({1.0, static_cast<double>(rect.getWidth()) / w, static_cast<double>(rect.getHeight()) / h});
    // A 32 x 16 image in a 16 x 16 rect has fit 0.5 and becomes 16 x 8, then is centred.
    target = Rect{0, 0, static_cast<int32_t>(w * fit), static_cast<int32_t>(h * fit)};
    target.centerIn(rect);
  }
  ImageOptions options{opacity, 0};
  graphics->drawImage(image, Rect{0, 0, w, h}, target, &options);
}

void ThemePainter::drawCheckBox(IGraphics* graphics, const Rect& rect, int32_t state, int32_t look) const {
  if (!graphics || rect.isEmpty()) return;
  bool disabled = look == kDisabled;
  graphics->fillRect(rect, Brush(disabled ? 0xFFF0F0F0u : 0xFFFFFFFFu));
  graphics->frameRect(rect, Pen(disabled ? 0xFFA0A0A0u : 0xFF404040u, 1.f));
  if (state == kChecked) {
    int32_t w = rect.getWidth(), h = rect.getHeight();
    // drawLines takes points in pairs, so the corner of the tick appears twice. A 14 x 14 box at
    // 0, 0 gets lines from 2, 7 to 5, 10 and on to 11, 3.
    Point points[4] = {{rect.left + w / 5, rect.top + h / 2},
                       {rect.left + w * 2 / 5, rect.top + h * 3 / 4},
                       {rect.left + w * 2 / 5, rect.top + h * 3 / 4},
                       {rect.left + w * 4 / 5, rect.top + h / 4}};
    graphics->drawLines(points, 4, Pen(disabled ? 0xFFA0A0A0u : 0xFF000000u, 2.f));
  }
}

int32_t ThemePainter::getMetric(int32_t id) const { return id == kCheckBoxSize ? kCheckBoxSide : 0; }
