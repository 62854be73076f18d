#pragma once

#include <cstdint>

/// The configuration a spectrum source hands to the spectrum and sonogram
/// painters: the drawing style, the level and frequency ranges, the time of
/// one waterfall line, the LED segment size and the tilt of the line style.
/// Fields marked "the source's own" belong to the source and are carried
/// unread. The defaults are those a display uses without a source.
struct SpectrumSettings {
  /// Bit of flags: the painter keeps its own level mapping (only the dB
  /// axis takes minLevel..maxLevel).
  static constexpr int32_t kKeepLevelMapping = 4;

  /// -1 none; 0 octave, 1 third-octave, 2 tenth-octave, 3 semitone bars;
  /// 4 LED segments; 5 bins as lines; 6 average curve; 7 to 9 waterfalls.
  int32_t style = -1;
  int32_t sourceMode = 2;  ///< the source's own
  int32_t flags = 3;
  int32_t sourceSize = 1024;        ///< the source's own
  float sourceFactor = 2.0f;        ///< the source's own
  float secondsPerLine = 0.01161f;  ///< 512 / 44100: one waterfall line
  uint32_t sourceWord1 = 0;         ///< the source's own
  float sourceSmoothing = 0.04f;    ///< the source's own
  uint32_t sourceWord2 = 0;         ///< the source's own
  float peakLines = 0.0f;           ///< above 0: style 5 joins peaks and averages
  float minLevel = -84.0f;          ///< dB at the bottom
  float maxLevel = 0.0f;            ///< dB at the top
  float sourceMinLevel = -84.0f;    ///< the source's own
  float sourceMaxLevel = 0.0f;      ///< the source's own
  float minFreq = 20.0f;            ///< Hz
  float maxFreq = 20000.0f;         ///< Hz
  float segmentSize = 1.0f;         ///< dB per LED segment
  float tilt = 0.0f;                ///< dB per octave (style 5)
};
