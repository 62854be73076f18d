#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.ControllerValue": a parameter's normalised position in percent with
/// two decimals ("50.00").
class MediaControllerValueFormatter : public MediaFormatter {
 public:
  explicit MediaControllerValueFormatter(const char* name) : MediaFormatter(name) {}

  /// kNormalized: the parameter hands its normalised position.
  int32_t getFlags() const override { return kNormalized; }
  bool print(String& text, const Variant& value) const override;
  /// A number of percent as a position clamped to 0..1; false when the
  /// text does not begin with a number.
  bool scan(Variant& value, const String& text) const override;
};
