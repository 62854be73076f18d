#pragma once

#include "base/interpolators/tableinterpolator.h"

/// A breakpoint table in dB (-144..10) whose values are handed out as linear
/// gains ("fadercurve", "metercurve"); setRange does nothing. Owned by
/// whoever creates it. The plain table lookup in dB stays reachable as
/// Core::TableInterpolator::getValue / getNormalized.
class GainTableInterpolator : public Core::TableInterpolator {
 public:
  /// (0, -144), (0.04, -60), (0.16, -40), (0.52, -10), (1, 10).
  static const Point kTable[5];
  /// The gain of -144 dB, the floor of this law.
  static constexpr float kMinGain = 6.309573e-8f;

  GainTableInterpolator();

  /// 10^(dB / 20) of the table's dB at the position; kMinGain below -144 dB;
  /// 1 for an empty range.
  float getValue(float normalized) const override;
  /// The table position of the gain's dB (gains below kMinGain count as
  /// -144 dB).
  float getNormalized(float gain) const override;
};
