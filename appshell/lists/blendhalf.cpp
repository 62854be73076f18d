/*
 * Mixes two packed colours channel by channel in float; each sum is clamped before the cast to an
 * integer.
 */
#include "appshell/lists/blendhalf.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/graphics/color.h"

uint32_t blendHalf(uint32_t color, uint32_t other) {
  auto clampByte = [](float v) { return std::clamp(v, 0.f, 255.f); };
  auto channel = [&](uint32_t c, uint32_t o) {
    // White over white gives 128 + trunc(127.5) = 255, so the two halves still add up to full
    // white.
    float v = static_cast<float>(c) * 128.f / 255.f + std::trunc(clampByte(static_cast<float>(o) * 0.5f));
    return static_cast<uint32_t>(clampByte(v));
  };
  uint32_t a = static_cast<uint32_t>(clampByte(static_cast<float>(Color::alpha(color)) * 128.f / 255.f + 127.f));
  return Color::make(channel(Color::red(color), Color::red(other)), channel(Color::green(color), Color::green(other)),
                     channel(Color::blue(color), Color::blue(other)), a);
}
