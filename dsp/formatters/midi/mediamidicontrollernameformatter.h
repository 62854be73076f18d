#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.MidiControllerName": a controller number as its name ("Volume" for
/// 7; 128, 129 and 130 stand for pitch bend, after touch and program change),
/// else "Control " and the number.
class MediaMidiControllerNameFormatter : public MediaFormatter {
 public:
  explicit MediaMidiControllerNameFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// A controller name in any case gives its number (an integer), else the
  /// scan of "Media.HexValue"; false when neither reads.
  bool scan(Variant& value, const String& text) const override;
};
