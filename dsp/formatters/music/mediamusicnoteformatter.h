#pragma once

#include "dsp/formatters/mediaformatter.h"
#include "dsp/formatters/music/inotevaluesource.h"

/// "Media.MusicNote": a note number as its name and octave, 60 being "C 3"
/// (0 "C -2", 61 "C# 3", 127 "G 8"); below 0 " - " (no note). Also an
/// INoteValueSource: a played note gives its number.
class MediaMusicNoteFormatter : public MediaFormatter, public INoteValueSource {
 public:
  explicit MediaMusicNoteFormatter(const char* name) : MediaFormatter(name) {}

  /// INoteValueSource (retained), then the formatter's interfaces.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return MediaFormatter::retain(); }
  int32_t release() override { return MediaFormatter::release(); }

  bool print(String& text, const Variant& value) const override;
  /// "-": -1 (no note). A letter a to h (b and h are both B) with "#" or
  /// "b" and an octave (0 when missing): the note number, "c 3" 60, "eb2"
  /// 51. Any other text: a decimal number 0..127. The result is a 64-bit
  /// integer; false for an empty text, a number outside 0..127, or an
  /// octave so large that the note leaves 64 bits.
  bool scan(Variant& value, const String& text) const override;

  /// The note number as a 64-bit integer; true.
  bool makeValue(Variant& value, int32_t note, float velocity) const override;

 protected:
  /// The note names, index = note number modulo 12.
  static const char* const kNoteNames[12];
};
