#pragma once
// "System.Percent": a normalised value (0..1) as whole percent, "50%".

#include "core/formatters/valueformatter.h"

class SystemPercentFormatter : public ValueFormatter {
 public:
  explicit SystemPercentFormatter(const char* name) : ValueFormatter(name) {}

  /// kNormalized: the parameter hands its normalised value.
  int32_t getFlags() const override { return kNormalized; }
  /// "%d%%" of the value x 100 rounded half away from zero (0.125 gives
  /// "13%", -0.125 "-13%"); a double or integer, other kinds count as 0.
  /// Always true.
  bool print(String& text, const Variant& value) const override;
  /// The number at the start of text times 0.01 (a double), true; false,
  /// value as it was, when the text does not begin with a number.
  bool scan(Variant& value, const String& text) const override;
};
