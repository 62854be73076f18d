#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.Seconds": a time in seconds with a unit and precision by its size:
/// "0 s", "5.00 ms", "12.5 ms", "250 ms", "2.500 s", "25.00 s", "250.0 s"
/// (single precision; negative times in ms with six decimals).
class MediaSecondsFormatter : public MediaFormatter {
 public:
  explicit MediaSecondsFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// A number of seconds, or of milliseconds when the text holds "ms".
  /// False when the text does not begin with a number.
  bool scan(Variant& value, const String& text) const override;
};
