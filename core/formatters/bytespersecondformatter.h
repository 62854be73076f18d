#pragma once
// "System.BytesPerSecond": a transfer rate in the locale's wording
// ("1.5 KB/s"). Print only.

#include "core/formatters/valueformatter.h"

class BytesPerSecondFormatter : public ValueFormatter {
 public:
  explicit BytesPerSecondFormatter(const char* name) : ValueFormatter(name) {}

  /// The locale's transfer-rate text of the value (a double or integer;
  /// other kinds count as 0); not finite gives the empty text. Always true.
  bool print(String& text, const Variant& value) const override;
  // scan: not supported (the base answers false).
};
