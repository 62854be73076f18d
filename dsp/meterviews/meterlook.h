#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "dsp/meterviews/meterlayout.h"
#include "dsp/styles/scalestyle.h"
#include "platform/gui/iimage.h"

class IVisualStyle;
class MeterDisplayModel;

/// Everything a level meter's static rendering paints with, read from the
/// view's style in one go: the layout, the scale's look, the background
/// colour and images, and the colours of the bands and the dot strip for
/// the model's kind (plain, K-System or loudness).
///
/// Holds one reference to each image and to the scale's mark source.
struct MeterLook {
  MeterLayout layout;
  ScaleStyle scale;
  uint32_t backColor = 0xFF000000u;
  ObjectReference<IImage> backImage;
  ObjectReference<IImage> fixedStripes;
  ObjectReference<IImage> overlay;
  uint32_t minBand = 0, warnBand = 0, clipBand = 0, maxBand = 0;
  uint32_t minDot = 0, warnDot = 0, clipDot = 0, maxDot = 0;
  float bandGridOpacity = 0.15f;
  float gradientOpacity = 0.5f;
  bool noGradient = false;
  bool cached = false;

  /// Reads the look of a width x height meter of model (lent; may be null)
  /// showing channels strips from style (lent; may be null).
  void read(const IVisualStyle* style, const MeterDisplayModel* model, int32_t width, int32_t height, int32_t channels);
};
