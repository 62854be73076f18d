#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.PitchBendValue": a parameter's normalised position (0.5 no bend) as
/// the bend in percent with two decimals and a sign: "+50.00", "0.00",
/// "-100.00".
class MediaPitchBendValueFormatter : public MediaFormatter {
 public:
  explicit MediaPitchBendValueFormatter(const char* name) : MediaFormatter(name) {}

  /// kNormalized: the parameter hands its normalised position.
  int32_t getFlags() const override { return kNormalized; }
  bool print(String& text, const Variant& value) const override;
  /// A bend in percent (-100..100) as a position clamped to 0..1; false
  /// when the text does not begin with a number.
  bool scan(Variant& value, const String& text) const override;
};
