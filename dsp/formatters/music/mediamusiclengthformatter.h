#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.MusicLength": a length in units of four beats of 100 ticks as
/// "units.beats.ticks" (whole ticks, truncated): 1.5 is "1.02.00", 0.2525
/// "0.01.01", -1.5 "-1.02.00".
class MediaMusicLengthFormatter : public MediaFormatter {
 public:
  explicit MediaMusicLengthFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// Up to three integers "units.beats.ticks" (missing ones 0; a leading
  /// "-" negates): units + beats / 4 + ticks / 400. False for an empty text
  /// or one that does not begin with an integer.
  bool scan(Variant& value, const String& text) const override;
};
