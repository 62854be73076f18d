#pragma once

#include "base/interpolators/tableinterpolator.h"

/// The gain fader's breakpoint law in dB ("fader"): table A (-84..10 dB) or
/// table B (-96..10 dB). A plain interpolator: owned by whoever creates it.
class FaderInterpolator : public Core::TableInterpolator {
 public:
  /// (0, -84), (0.004, -60), (0.09, -40), (0.47, -10), (1, 10).
  static const Point kTableA[5];
  /// (0, -96), (0.004, -60), (0.09, -40), (0.47, -10), (1, 10).
  static const Point kTableB[5];

  /// Over table A: range -84..10, factor 1.
  FaderInterpolator();

  /// Stores the three values, then picks table B for exactly (-96, 10) and
  /// table A for exactly (-84, 10); any other range keeps the current table
  /// (the stored range then differs from the table's).
  void setRange(float min, float max, float factor) override;
};
