#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.MidiStatus": a status byte as its message name ("NoteOn" for 0x93;
/// system messages by the whole byte: 0xF8 "Clock"), else "#" and two
/// hexadecimal digits ("#F4").
class MediaMidiStatusFormatter : public MediaFormatter {
 public:
  explicit MediaMidiStatusFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// A message name in any case gives its status code (an integer), else
  /// the scan of "Media.HexValue"; false when neither reads.
  bool scan(Variant& value, const String& text) const override;
};
