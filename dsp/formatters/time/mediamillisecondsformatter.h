#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.Milliseconds": a time in seconds as whole milliseconds, "13 ms"
/// (rounded half away from zero).
class MediaMillisecondsFormatter : public MediaFormatter {
 public:
  explicit MediaMillisecondsFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// A number of milliseconds, as seconds. False when the text does not
  /// begin with a number.
  bool scan(Variant& value, const String& text) const override;
};
