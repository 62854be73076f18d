/*
 * Turns a style and a view size into a meter's pixel measures and colours. The steps of read()
 * build on each other: the direction picks the label measure and the cross extent, the label
 * measure is the fallback for the scale size, and what the scale leaves over is the fallback for
 * the strips.
 */
#include "dsp/meterviews/meterlayout.h"

#include <cmath>

#include "appshell/views/usercontrol.h"
#include "appshell/views/visualstyle.h"
#include "dsp/styles/pixelmath.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/views/ivisualstyle.h"

void MeterLayout::read(const IVisualStyle* style, int32_t width, int32_t height, int32_t channels) {
  const VisualStyle look(style);
  auto metric = [&look](const char* name, float fallback) {
    return PixelMath::truncToPixel(look.getMetric(name, fallback));
  };
  vertical = width < height || metric("verticalfixed", 0.f) != 0;
  const Font& process = UserControl::getDefaultFont();
  Font font = look.getFont("textfont", process);
  int32_t labelExtent = 0;
  int32_t cross = 0;
  if (vertical) {
    Rect measured;
    GetGraphicsHelper()->measureText(measured, "-00", font);
    // A little space between the ticks' ends and the labels beside them.
    labelExtent = measured.getWidth() + kLabelGap;
    cross = width;
  } else {
    // A horizontal scale needs room for the text's height, so the font size stands in for a
    // measured width; an unusable size falls back to the default font's.
    labelExtent = PixelMath::truncToPixel(std::isfinite(font.size) && font.size > 0 ? font.size : process.size);
    cross = height;
  }
  stripGap = metric("ticksize", 0.f);
  textLeft = metric("scale.textleft", 0.f) != 0;
  textOffset = metric("scale.textvoffset", 0.f);
  scaleSize = metric("scalesize", static_cast<float>(labelExtent));
  peakHoldWidth = metric("peakhold.strokewidth", 1.f);
  paddingLeft = metric("scalepadding.left", 0.f);
  paddingTop = metric("scalepadding.top", 0.f);
  paddingRight = metric("scalepadding.right", 0.f);
  paddingBottom = metric("scalepadding.bottom", 0.f);
  reductionOffset = metric("reductionOffset", 0.f);
  reductionFrame = metric("reductionFrame", 0.f);
  reductionWidth = metric("reductionWidth", 0.f);
  // Only a zero text offset sets room aside for the scale beside the strips.
  if (textOffset == 0) cross -= scaleSize;
  stripSize = metric("stripsize", static_cast<float>(cross));
  stripSize -= vertical ? paddingLeft + paddingRight : paddingTop + paddingBottom;
  // With 40 pixels, a gap of 4 and two channels, each strip gets (40 - 4) / 2 = 18. A gap of 40 or
  // more is dropped to 0, giving 20 each.
  if (channels >= 2) {
    if (stripGap < stripSize)
      stripSize -= stripGap;
    else
      stripGap = 0;
    stripSize = PixelMath::roundToPixel(static_cast<double>(stripSize) / channels);
  }
  reductionColor = look.getColor("scale.reductioncolor", 0xFF0000FFu);
  reductionFrameColor = look.getColor("scale.reductionframecolor", 0xFF000000u);
  lufsColor = look.getColor("ebuLUFScolor", 0xFFFFFFFFu);
}
