#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.GainDB" and "Media.Gain": a linear gain as its level in tenths of a
/// dB, "+6.0 dB", "-6.0 dB", "0dB" within 0.05 dB of unity and "-oo dB" below
/// 6.31684e-08 (-143.99 dB) or for a value that is not a number; without the
/// unit for "Media.Gain". Computed in single precision.
class MediaGainFormatter : public MediaFormatter {
 public:
  MediaGainFormatter(const char* name, bool showUnit) : MediaFormatter(name), showUnit_(showUnit) {}

  bool print(String& text, const Variant& value) const override;
  /// A level n in dB (a unit after it ignored): the gain 10^(n / 20), 0
  /// below -144 dB. False, value untouched, when the text does not begin
  /// with a number or the gain leaves the double range.
  bool scan(Variant& value, const String& text) const override;

 private:
  bool showUnit_;
};
