/*
 * Turns a level into a colour: setRange fixes how levels become a fraction of the range, readStyle
 * sets the colours, the joins and one reciprocal per segment, and colorOf picks the segment and
 * blends its two end colours.
 */
#include "dsp/spectrum/waterfallcolormap.h"

#include "appshell/views/visualstyle.h"

namespace {

uint32_t mix(uint32_t c0, uint32_t c1, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float a = static_cast<float>((c0 >> shift) & 0xFF), b = static_cast<float>((c1 >> shift) & 0xFF);
    const float v = a + (b - a) * t;
    // Limiting comes before the cast because converting a float outside the target's range is
    // undefined in C++; the negated test sends NaN to 0 too.
    const uint32_t byte = !(v > 0.f) ? 0u : (v >= 255.f ? 255u : static_cast<uint32_t>(v));
    out |= byte << shift;
  }
  return out;
}

}  // namespace

uint32_t WaterfallColorMap::colorOf(float level) const {
  float u = (level - rangeMin_) * rangeScale_;
  u = !(u > 0.f) ? 0.f : (u > 1.f ? 1.f : u);
  // Testing from the top down means a level exactly on a join belongs to the segment below it.
  // With the default colours and range, -30 gives u = 0.7, which lies above 0.6, so t is about 0.5
  // between mid and high: 0xFF7F7F00.
  if (u > hotLevel_) return mix(hotColor_, maxColor_, (u - hotLevel_) * maxFactor_);
  if (u > highLevel_) return mix(highColor_, hotColor_, (u - highLevel_) * hotFactor_);
  if (u > midLevel_) return mix(midColor_, highColor_, (u - midLevel_) * highFactor_);
  if (u > lowLevel_) return mix(lowColor_, midColor_, (u - lowLevel_) * midFactor_);
  return mix(minColor_, lowColor_, u * lowFactor_);
}

void WaterfallColorMap::setRange(float min, float max) {
  rangeMin_ = min;
  rangeMax_ = max;
  // An empty or reversed range would divide by zero or invert the map, so the previous scale
  // stays.
  if (max > min) rangeScale_ = 1.f / (max - min);
}

void WaterfallColorMap::readStyle(const IVisualStyle* visualStyle) {
  VisualStyle style(visualStyle);
  minColor_ = style.getColor("wf.minCol", minColor_);
  lowColor_ = style.getColor("wf.lowCol", lowColor_);
  midColor_ = style.getColor("wf.midCol", midColor_);
  highColor_ = style.getColor("wf.highCol", highColor_);
  hotColor_ = style.getColor("wf.hotCol", hotColor_);
  maxColor_ = style.getColor("wf.maxCol", maxColor_);
  lowLevel_ = style.getMetric("wf.lowLevel", lowLevel_);
  midLevel_ = style.getMetric("wf.midLevel", midLevel_);
  highLevel_ = style.getMetric("wf.highLevel", highLevel_);
  hotLevel_ = style.getMetric("wf.hotLevel", hotLevel_);
  // The factors need the levels read above. Where two joins are out of order the old factor stays
  // unused, because colorOf's tests from the top down cannot reach that segment.
  if (hotLevel_ < 1.f) maxFactor_ = 1.f / (1.f - hotLevel_);
  if (hotLevel_ > highLevel_) hotFactor_ = 1.f / (hotLevel_ - highLevel_);
  if (highLevel_ > midLevel_) highFactor_ = 1.f / (highLevel_ - midLevel_);
  if (midLevel_ > lowLevel_) midFactor_ = 1.f / (midLevel_ - lowLevel_);
  if (lowLevel_ > 0.f) lowFactor_ = 1.f / lowLevel_;
}
