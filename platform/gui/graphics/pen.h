#pragma once
// How a line is stroked: kind 0 (solid), a colour and a width in view units.
// A width that is not a finite number above 0 strokes 1 unit wide.

#include <cstdint>

#include "platform/gui/graphics/color.h"

struct Pen {
  int32_t kind = 0;
  uint32_t color = Color::kBlack;
  float width = 1.f;

  Pen() = default;
  Pen(uint32_t color, float width = 1.f) : color(color), width(width) {}
};
