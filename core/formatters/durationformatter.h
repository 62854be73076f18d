#pragma once
// "System.Duration": a number of seconds in the locale's duration wording
// ("1:02:03"), read back in the forms the locale services accept.

#include "core/formatters/valueformatter.h"

class DurationFormatter : public ValueFormatter {
 public:
  explicit DurationFormatter(const char* name) : ValueFormatter(name) {}

  /// The locale's duration text of the value (a double or integer; other
  /// kinds count as 0). A value the locale cannot show (not finite, too
  /// large) gives the empty text. Always true.
  bool print(String& text, const Variant& value) const override;
  /// The locale's duration reading of text (scan mode and flags below): on
  /// success value becomes the seconds (a double) and the answer is true;
  /// otherwise false, value as it was.
  bool scan(Variant& value, const String& text) const override;

  int32_t getScanMode() const { return scanMode_; }
  bool getPrintOption() const { return printOption_; }

 private:
  int32_t scanMode_ = 3;      ///< clock and unit forms
  bool printOption_ = false;  ///< no fraction of seconds
};
