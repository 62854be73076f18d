#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.MidiControllerNumber": a controller number below 128 as "CC 7"; the
/// pseudo-numbers from 128 up print the empty text. Scans nothing.
class MediaMidiControllerNumberFormatter : public MediaFormatter {
 public:
  explicit MediaMidiControllerNumberFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
};
