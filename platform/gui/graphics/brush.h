#pragma once
// How an area is filled: one colour (kind 0, solid), or a linear gradient
// from one colour at one point to another colour at another point (kind 1).
// Only a solid brush carries a usable colour for code that asks a brush for
// one.

#include <cstdint>

#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/pointf.h"

struct Brush {
  enum Kind : int32_t { kSolid = 0, kLinearGradient = 1 };

  int32_t kind = kSolid;
  uint32_t color = Color::kBlack;  ///< solid colour, or the gradient's start colour
  uint32_t endColor = Color::kBlack;
  PointF start;  ///< gradient only, in view coordinates
  PointF end;

  Brush() = default;
  explicit Brush(uint32_t solidColor) : color(solidColor) {}
  bool isSolid() const { return kind == kSolid; }
  /// The colour when solid, else opaque black.
  uint32_t solidColorOr(uint32_t fallback = Color::kBlack) const { return isSolid() ? color : fallback; }
};
