#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.MidiVolume": a MIDI volume 0..127 in decimal, 128 the translated
/// "Off". Scans nothing.
class MediaMidiVolumeFormatter : public MediaFormatter {
 public:
  explicit MediaMidiVolumeFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
};
