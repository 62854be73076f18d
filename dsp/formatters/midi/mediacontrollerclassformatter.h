#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.ControllerClass": a controller number as "Control/7".
class MediaControllerClassFormatter : public MediaFormatter {
 public:
  explicit MediaControllerClassFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// "Control/" (exactly so) and a decimal integer: the integer (64-bit).
  /// False for any other text.
  bool scan(Variant& value, const String& text) const override;
};
