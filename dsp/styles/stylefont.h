#pragma once

#include <cmath>
#include <cstdint>

#include "platform/gui/graphics/font.h"
#include "platform/gui/graphics/igraphicshelper.h"

namespace StyleFont {

/// The size font is drawn at, rounded: its own when it is a finite number
/// above 0, else the default font's.
inline int32_t pixelSize(const Font& font) {
  float size = font.size;
  if (!(std::isfinite(size) && size > 0)) size = GetGraphicsHelper()->getDefaultFont().size;
  if (!(std::isfinite(size) && size > 0)) return 0;
  return static_cast<int32_t>(std::lround(size < 4096.f ? size : 4096.f));
}

}  // namespace StyleFont
