#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.PitchCents": a pitch offset in cents, "25 ct" for an integer value,
/// "25.00 ct" for a double (single precision).
class MediaPitchCentsFormatter : public MediaFormatter {
 public:
  explicit MediaPitchCentsFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// The number at the start of the text, unchanged; false when there is
  /// none.
  bool scan(Variant& value, const String& text) const override;
};
