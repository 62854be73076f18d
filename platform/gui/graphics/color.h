#pragma once
// Colour words of the GUI library.
//
// A colour is one 32-bit word: red in byte 0 (the lowest), green in byte 1,
// blue in byte 2 and alpha in byte 3; 0xFF000000 is opaque black and
// 0xFF0000FF opaque red. The channels are straight (not premultiplied by
// alpha). Cairo keeps pixels as native-endian words with alpha on top and
// the channels premultiplied: the conversions below are the only way between
// the two forms.

#include <cstdint>

class Color {
 public:
  static constexpr uint32_t kBlack = 0xFF000000;
  static constexpr uint32_t kWhite = 0xFFFFFFFF;

  static constexpr uint32_t make(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0xFF) {
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16 | (a & 0xFF) << 24;
  }
  static constexpr uint32_t red(uint32_t c) { return c & 0xFF; }
  static constexpr uint32_t green(uint32_t c) { return (c >> 8) & 0xFF; }
  static constexpr uint32_t blue(uint32_t c) { return (c >> 16) & 0xFF; }
  static constexpr uint32_t alpha(uint32_t c) { return c >> 24; }
  /// c with its alpha byte replaced.
  static constexpr uint32_t withAlpha(uint32_t c, uint32_t a) { return (c & 0x00FFFFFF) | (a & 0xFF) << 24; }
  /// c with its alpha byte replaced by opacity x 255, clamped to 0..255 and
  /// truncated; a NaN opacity counts as 0.
  static uint32_t withOpacity(uint32_t c, float opacity);

  /// The cairo ARGB32 pixel (premultiplied, alpha in the top byte of the
  /// native word) of a colour word; channels rounded to the nearest step.
  static uint32_t toPremultipliedPixel(uint32_t c);
  /// The colour word of a cairo ARGB32 pixel; a fully transparent pixel
  /// gives 0.
  static uint32_t fromPremultipliedPixel(uint32_t pixel);
};
