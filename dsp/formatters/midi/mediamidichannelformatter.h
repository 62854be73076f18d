#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.MidiChannel": a channel from 0 as "CH 1" to "CH 16"; below 0 (none)
/// the translated "Off".
class MediaMidiChannelFormatter : public MediaFormatter {
 public:
  explicit MediaMidiChannelFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// A channel number from 1, with or without the printed "CH " before it,
  /// as the channel from 0 (an integer); a text beginning with "o", or
  /// anything but a number above 0, is -1 (none). False for a text with
  /// nothing to read.
  bool scan(Variant& value, const String& text) const override;
};
