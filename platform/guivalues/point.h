#pragma once
// A position in view coordinates.

#include <cstdint>

struct Point {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const Point&) const = default;
};
