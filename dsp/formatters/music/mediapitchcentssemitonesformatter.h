#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.PitchCents.Semitones": a pitch offset in cents as octaves,
/// semitones and cents: 150 is "1.50 st", 1350 "1 oct 1.50 st", -250
/// "-2.50 st" (whole cents after rounding to hundredths; no sign for 0).
class MediaPitchCentsSemitonesFormatter : public MediaFormatter {
 public:
  explicit MediaPitchCentsSemitonesFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// Reads every text: an optional "-", an octave count when an "o"
  /// follows the first character (read from the start, then reading goes
  /// on at the first digit after the "o"), then "semitones.cents" (the
  /// digits after the point are whole cents: "2.5" is 2 semitones 5 cents).
  /// Missing parts count 0. A double.
  bool scan(Variant& value, const String& text) const override;
};
