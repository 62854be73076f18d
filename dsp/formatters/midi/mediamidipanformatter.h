#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.MidiPan": a MIDI pan around 0 in decimal ("-20", "20"), 0 as "C".
/// Scans nothing.
class MediaMidiPanFormatter : public MediaFormatter {
 public:
  explicit MediaMidiPanFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
};
