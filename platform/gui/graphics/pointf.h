#pragma once
// A position with fractional coordinates, as paths and gradients take it.

struct PointF {
  float x = 0;
  float y = 0;

  bool operator==(const PointF&) const = default;
};
