#pragma once
// "System.ByteSize": a number of bytes in the locale's wording ("1.5 KB").

#include "core/formatters/valueformatter.h"

class ByteSizeFormatter : public ValueFormatter {
 public:
  explicit ByteSizeFormatter(const char* name) : ValueFormatter(name) {}

  /// The locale's byte-size text of the value (a double or integer; other
  /// kinds count as 0); a value that is not finite gives the empty text.
  /// Always true.
  bool print(String& text, const Variant& value) const override;
  /// The number at the start of text, times 1024 when the text contains
  /// "KB", else times 1048576 for "MB", else times 1073741824 for "GB"
  /// (searched in that order, case-sensitive); without a unit the number as
  /// it is. value becomes that double; true. False, value as it was, when the
  /// text does not begin with a number.
  bool scan(Variant& value, const String& text) const override;
};
