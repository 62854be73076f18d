#pragma once

#include "dsp/formatters/mediaformatter.h"
#include "dsp/formatters/music/inotevaluesource.h"

/// "Media.MusicMIDIVelocity": a velocity 0..1 in MIDI steps, value x 127
/// truncated ("127", "63"; single precision). Also an INoteValueSource: a
/// played note gives its velocity x 1/127.
class MediaMusicMidiVelocityFormatter : public MediaFormatter, public INoteValueSource {
 public:
  explicit MediaMusicMidiVelocityFormatter(const char* name) : MediaFormatter(name) {}

  /// INoteValueSource (retained), then the formatter's interfaces.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return MediaFormatter::retain(); }
  int32_t release() override { return MediaFormatter::release(); }

  bool print(String& text, const Variant& value) const override;
  /// A decimal integer times 1/127 (single precision), as a double; false
  /// when the text does not begin with an integer.
  bool scan(Variant& value, const String& text) const override;

  /// The velocity x 1/127 (single precision) as a double; true.
  bool makeValue(Variant& value, int32_t note, float velocity) const override;
};
