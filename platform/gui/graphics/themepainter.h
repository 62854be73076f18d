#pragma once
// The painter every theme of this library uses: a plain, flat look.

#include "platform/gui/graphics/ithemepainter.h"

class ThemePainter final : public IThemePainter {
 public:
  static const ThemePainter& instance();

  static constexpr int32_t kCheckBoxSide = 14;

  void drawIcon(IGraphics* graphics, IImage* image, const Rect& rect, int32_t iconOptions,
                float opacity) const override;
  void drawCheckBox(IGraphics* graphics, const Rect& rect, int32_t state, int32_t look) const override;
  int32_t getMetric(int32_t id) const override;

 private:
  ThemePainter() = default;
};
