#pragma once

#include "base/interpolators/tableinterpolator.h"

/// The gate range law in dB over a fixed table of 15 breakpoints, -84..0 dB
/// ("gaterange"); setRange does nothing. Owned by whoever creates it.
class GateRangeInterpolator : public Core::TableInterpolator {
 public:
  static const Point kTable[15];
  GateRangeInterpolator();
};
