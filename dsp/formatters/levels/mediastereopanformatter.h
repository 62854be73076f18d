#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.StereoPan": a pan position (1 left, 0.5 centre, 0 right) as "<C>",
/// "<L>", "<R>", or "L50" / "R50" in percent of the side (single precision).
class MediaStereoPanFormatter : public MediaFormatter {
 public:
  explicit MediaStereoPanFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
  /// Case-blind: any "C" is the centre; else, after the first "<" when
  /// there is one, a side letter and optionally a percentage: "R" alone is
  /// 0, any other letter alone 1, "L50" 0.75, "R50" 0.25. False for an
  /// empty text.
  bool scan(Variant& value, const String& text) const override;
};
