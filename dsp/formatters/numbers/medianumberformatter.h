#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.Number": a positive integer in decimal; 0 and below print the empty
/// text.
class MediaNumberFormatter : public MediaFormatter {
 public:
  explicit MediaNumberFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// A decimal integer (64-bit); false when the text does not begin with
  /// one.
  bool scan(Variant& value, const String& text) const override;
};
