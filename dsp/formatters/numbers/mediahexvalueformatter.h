#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.HexValue": an integer as "#" and its upper-case hexadecimal digits
/// (sign-extended to 64 bits: -1 is "#FFFFFFFFFFFFFFFF").
class MediaHexValueFormatter : public MediaFormatter {
 public:
  explicit MediaHexValueFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// "#" and hexadecimal digits, else a decimal integer; a 64-bit integer.
  /// False when neither reads.
  bool scan(Variant& value, const String& text) const override;
};
