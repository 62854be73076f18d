/*
 * Converts opacities to alpha bytes and colour words to and from cairo's premultiplied pixels.
 */
#include "platform/gui/graphics/color.h"

#include <cmath>

uint32_t Color::withOpacity(uint32_t c, float opacity) {
  // NaN would pass both clamps below and make the integer conversion undefined. An opacity of 0.5
  // gives 127.
  float a = std::isnan(opacity) ? 0.f : opacity * 255.f;
  if (a < 0.f) a = 0.f;
  if (a > 255.f) a = 255.f;
  return withAlpha(c, static_cast<uint32_t>(a));
}

uint32_t Color::toPremultipliedPixel(uint32_t c) {
  uint32_t a = alpha(c);
  auto mul = [a](uint32_t v) { return (v * a + 127) / 255; };
  return a << 24 | mul(red(c)) << 16 | mul(green(c)) << 8 | mul(blue(c));
}

uint32_t Color::fromPremultipliedPixel(uint32_t pixel) {
  uint32_t a = pixel >> 24;
  if (a == 0) return 0;
  auto unmul = [a](uint32_t v) {
    uint32_t x = (v * 255 + a / 2) / a;
    // A channel above its alpha would overflow its byte: 200 at alpha 100 gives 510, held to 255.
    return x > 255 ? 255u : x;
  };
  return make(unmul((pixel >> 16) & 0xFF), unmul((pixel >> 8) & 0xFF), unmul(pixel & 0xFF), a);
}
