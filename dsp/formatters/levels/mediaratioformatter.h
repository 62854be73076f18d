#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.Ratio": a ratio r as "1 : 1", "4.0 : 1" above 1 and "1 : 2.0" below
/// (tenths rounded, in single precision). A ratio of 0, or one so small that
/// 1 / r leaves the float range, prints "0 : 1", which reads back as 0.
class MediaRatioFormatter : public MediaFormatter {
 public:
  explicit MediaRatioFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// left / right of the numbers before and after the first ":" (without
  /// one, both sides are the whole text); a side that is not a number
  /// counts as 1. False, value untouched, when the right side is 0 (or the
  /// quotient leaves the double range): such a ratio has no value.
  bool scan(Variant& value, const String& text) const override;
};
