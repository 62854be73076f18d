#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.LUFS": a loudness, "+1.5 LUFS", "-23.0 LUFS", "-oo LUFS" below -144.
/// Computed in single precision.
class MediaLufsFormatter : public MediaFormatter {
 public:
  explicit MediaLufsFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// The number at the start of the text, unchanged; false when there is
  /// none.
  bool scan(Variant& value, const String& text) const override;
};
