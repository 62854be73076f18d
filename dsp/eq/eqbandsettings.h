#pragma once

#include <cstdint>

/// One EQ band as the response engine takes it: a type code (see
/// BiquadSection), the quality factor, the corner or centre frequency in Hz
/// and the gain in dB.
struct EqBandSettings {
  int32_t type = 8;
  float q = 0.7f;
  float freq = 20.0f;
  float gain = 0.0f;
};
