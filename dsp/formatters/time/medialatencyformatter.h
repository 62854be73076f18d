#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.Latency": a time in seconds as milliseconds, "12.3 ms", and from a
/// value of 100 up as whole (truncated) milliseconds. Single precision. Scans
/// nothing.
class MediaLatencyFormatter : public MediaFormatter {
 public:
  explicit MediaLatencyFormatter(const char* name) : MediaFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
};
