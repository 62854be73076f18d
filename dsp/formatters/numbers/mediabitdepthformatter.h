#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.BitDepth": bits per sample, "24 bit". Scans nothing.
class MediaBitDepthFormatter : public MediaFormatter {
 public:
  explicit MediaBitDepthFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
};
