#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.MusicPad": a pad index from 0 as the translated "Pad %(1)" with the
/// pad's number from 1 ("Pad 1").
class MediaMusicPadFormatter : public MediaFormatter {
 public:
  explicit MediaMusicPadFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// The first decimal number in the text, 1..128, as the index from 0 (an
  /// integer); false without a number or outside 1..128.
  bool scan(Variant& value, const String& text) const override;
};
