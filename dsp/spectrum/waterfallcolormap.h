#pragma once

#include <cstdint>

#include "dsp/spectrum/iwaterfallcolormap.h"
#include "platform/text/unknownimplementation.h"

/// The colour map of a waterfall: five linear segments over the level range,
/// from the min colour through low, mid, high and hot to the max colour,
/// their joins at fractions of the range (0.3, 0.6, 0.8 and 0.9 by
/// default). Black, grey, blue, green, yellow and red unless the style says
/// otherwise ("wf.minCol" ... "wf.maxCol", "wf.lowLevel" ... "wf.hotLevel").
///
/// A counted object (one reference for its creator); holds only numbers.
class WaterfallColorMap final : public UnknownImplementation<IWaterfallColorMap> {
 public:
  WaterfallColorMap() = default;

  /// Each byte of the colour between the two ends of the level's segment,
  /// limited to 0..255 and truncated; levels outside the range take the end
  /// colours (NaN the min colour).
  void colorFor(uint32_t& color, float level) const override { color = colorOf(level); }
  uint32_t colorOf(float level) const;
  /// Stores both; the scale changes only when max > min.
  void setRange(float min, float max) override;
  /// Reads the six colours and four levels, each with the current value as
  /// default; a factor changes only where its two levels are ordered.
  void readStyle(const IVisualStyle* style) override;

  float getRangeMin() const { return rangeMin_; }
  float getRangeMax() const { return rangeMax_; }

 private:
  ~WaterfallColorMap() override = default;

  uint32_t minColor_ = 0xFF000000u;
  uint32_t lowColor_ = 0xFF868686u;
  uint32_t midColor_ = 0xFFFF0000u;
  uint32_t highColor_ = 0xFF00FF00u;
  uint32_t hotColor_ = 0xFF00FFFFu;
  uint32_t maxColor_ = 0xFF0000FFu;
  float lowLevel_ = 0.3f;
  float midLevel_ = 0.6f;
  float highLevel_ = 0.8f;
  float hotLevel_ = 0.9f;
  float lowFactor_ = 1.f / 0.3f;
  float midFactor_ = 1.f / (0.6f - 0.3f);
  float highFactor_ = 1.f / (0.8f - 0.6f);
  float hotFactor_ = 1.f / (0.9f - 0.8f);
  float maxFactor_ = 1.f / (1.f - 0.9f);
  float rangeMin_ = -100.f;
  float rangeScale_ = 0.01f;
  float rangeMax_ = 0.f;
};
