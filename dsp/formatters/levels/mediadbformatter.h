#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.DB": a level in dB through formatGainDb ("+6.0 dB", "-6.0 dB",
/// "-oo dB" below -144 dB).
class MediaDbFormatter : public MediaFormatter {
 public:
  explicit MediaDbFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// The number at the start of the text, unchanged; false when there is
  /// none.
  bool scan(Variant& value, const String& text) const override;
};
