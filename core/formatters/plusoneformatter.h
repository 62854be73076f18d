#pragma once
// "System.PlusOne": a zero-based index shown one-based ("0" prints as "1").

#include "core/formatters/valueformatter.h"

class PlusOneFormatter : public ValueFormatter {
 public:
  explicit PlusOneFormatter(const char* name) : ValueFormatter(name) {}

  /// The decimal text of n + 1, n being the value as a 32-bit integer (an
  /// integer's low 32 bits, a double truncated toward zero, other kinds 0).
  /// Always true.
  bool print(String& text, const Variant& value) const override;
  /// The text (white space around it ignored) read as a number; n is its
  /// integer value as for print, and value becomes the 64-bit integer n - 1.
  /// False, value as it was, for a text that is not a number.
  bool scan(Variant& value, const String& text) const override;

  int32_t getOffset() const { return offset_; }

 private:
  int32_t offset_ = 1;
};
