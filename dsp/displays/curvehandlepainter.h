#pragma once

#include <cstdint>

#include "base/interpolators/interpolator.h"
#include "platform/guivalues/rect.h"

class IGraphics;

/// Draws a band handle of a curve display at a value pair: a filled ellipse
/// (and a ring around it for a selected handle) centred on the pixel the
/// four mappings give. The x and y value mappings normalise a value to 0..1,
/// the pixel mappings turn 0..1 into a column and a row (y upward).
///
/// The mappings are lent by the owner and must outlive the painter; without
/// all four nothing is drawn.
class CurveHandlePainter {
 public:
  /// Flags of paint.
  enum Flags : int32_t { kOutline = 1, kRing = 4 };

  /// rect: copied; handle grey, ring black, opacity 1, pen width 1, offsets
  /// 3 and rectangles 6 x 6.
  explicit CurveHandlePainter(const Rect& rect = Rect{});

  /// Centre = (x pixel(x normalised), y pixel(1 - y normalised)), each
  /// rounded half away from zero. kRing fills the ring in the ring colour
  /// first and draws the handle in it too; the handle is filled in the
  /// handle colour (alpha = opacity x 255) otherwise; kOutline outlines it
  /// in the same colour with width 0.
  void paint(float x, float y, IGraphics& port, int32_t flags) const;
  /// The centre paint would use; false without the mappings.
  bool centreOf(float x, float y, Point& out) const;

  void setMappings(const Core::Interpolator* yValue, const Core::Interpolator* yPixel, const Core::Interpolator* xValue,
                   const Core::Interpolator* xPixel);
  /// Handle and ring sizes: each rectangle becomes 2 size x 2 size with the
  /// offset size (a size below 0 counts as 0).
  void setSizes(int32_t handleSize, int32_t ringSize);

  Rect rect;
  uint32_t handleColor = 0xFF868686u;
  uint32_t ringColor = 0xFF000000u;
  float opacity = 1.f;
  float penWidth = 1.f;  ///< kept for the style record; outlines use width 0
  int32_t handleOffset = 3;
  int32_t ringOffset = 3;
  Rect handleRect{0, 0, 6, 6};
  Rect ringRect{0, 0, 6, 6};

 private:
  const Core::Interpolator* yValue_ = nullptr;
  const Core::Interpolator* yPixel_ = nullptr;
  const Core::Interpolator* xValue_ = nullptr;
  const Core::Interpolator* xPixel_ = nullptr;
};
