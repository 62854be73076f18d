#pragma once

#include "dsp/formatters/mediaformatter.h"

/// "Media.BPM" and "Media.BPMValue": a tempo with four decimals rounded, of
/// which trailing zeros are dropped down to two: "120.00 BPM", "120.125 BPM";
/// without the unit for "Media.BPMValue".
class MediaBpmFormatter : public MediaFormatter {
 public:
  MediaBpmFormatter(const char* name, bool showUnit) : MediaFormatter(name), showUnit_(showUnit) {}

  bool print(String& text, const Variant& value) const override;
  /// The number at the start of the text, unchanged; false when there is
  /// none.
  bool scan(Variant& value, const String& text) const override;

 protected:
  /// text = the tempo text of bpm.
  void printBpm(String& text, double bpm) const;

 private:
  bool showUnit_;
};
