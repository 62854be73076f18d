#pragma once

#include <vector>

/// What an EQ display keeps of one filter of other blocks that its EQ
/// shows: the curve (one value per pixel column, owned) and whether the
/// filter is active and its curve could be computed.
struct EqFilterCurveCache {
  bool valid = false;
  std::vector<float> values;
};
