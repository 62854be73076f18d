#pragma once
// The pixels of a locked bitmap: rows from the top, each pixel four bytes in
// the order blue, green, red, alpha, with straight (not premultiplied)
// channels.

#include <cstdint>

struct BitmapData {
  int32_t width = 0;   ///< in pixels
  int32_t height = 0;  ///< in pixels
  int32_t rowBytes = 0;
  int32_t bitsPerPixel = 0;
  uint8_t* scan0 = nullptr;  ///< row 0, the top row; lent until unlock
};
