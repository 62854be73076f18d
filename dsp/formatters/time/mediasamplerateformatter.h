#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.SampleRate": a rate in Hz as kHz with the decimals it needs, at
/// least one: "44.1 kHz", "22.05 kHz", "11.025 kHz", "48.0 kHz".
class MediaSampleRateFormatter : public MediaFormatter {
 public:
  explicit MediaSampleRateFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// A number, times 1000 when the text holds a "k" in either case
  /// ("44.1k", "44.1 kHz"). False when the text does not begin with a
  /// number.
  bool scan(Variant& value, const String& text) const override;
};
