#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.Channels": a channel count, the translated "Mono" for 1 and "Stereo"
/// for 2, else the number and "ch" ("6ch").
class MediaChannelsFormatter : public MediaFormatter {
 public:
  explicit MediaChannelsFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// The translated "Mono" (1) or "Stereo" (2) in any case, else a decimal
  /// integer (64-bit). False when none of them reads.
  bool scan(Variant& value, const String& text) const override;
};
