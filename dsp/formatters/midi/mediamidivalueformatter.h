#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.MidiValue": a value 0..1 in MIDI steps, value x 127 rounded and kept
/// to 7 bits ("127"; a value that reaches 128 wraps to "0"). Single precision.
class MediaMidiValueFormatter : public MediaFormatter {
 public:
  explicit MediaMidiValueFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// A decimal integer clamped to 0..127, times 1/127 (single precision),
  /// as a double; false when the text does not begin with an integer.
  bool scan(Variant& value, const String& text) const override;
};
