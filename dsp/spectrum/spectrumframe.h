#pragma once

#include <cstdint>

/// One frame of a spectrum analyser as its source lends it to a painter for
/// one paint: count levels in dB, and optionally as many peak and average
/// values. For the bar and LED styles a frame holds one value per band of
/// the style's band table; for the other styles its values spread evenly
/// across the width, the first at the left. The arrays belong to the
/// source; a painter reads at most count values of each and keeps nothing.
struct SpectrumFrame {
  const float* levels = nullptr;
  const float* peaks = nullptr;     ///< may be null
  const float* averages = nullptr;  ///< may be null
  int32_t count = 0;
};
