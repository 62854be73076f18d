#pragma once

#include <vector>

/// What an EQ display keeps of one band between changes: its curve (one
/// value per pixel column, owned) and whether it could be computed, and the
/// frequency, gain and on state its handle is drawn and hit at.
struct EqBandCurveCache {
  bool valid = false;
  std::vector<float> values;
  float freq = 0.f;
  float gain = 0.f;
  bool active = false;
};
