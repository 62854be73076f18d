#pragma once

#include "dsp/formatters/time/mediabpmformatter.h"

/// "Media.Tempo" and "Media.TempoValue": a beat period in seconds as its tempo
/// 60 / period, printed as "Media.BPM" / "Media.BPMValue" (a period of 0, or
/// one too short for a finite tempo, prints 0).
class MediaTempoFormatter : public MediaBpmFormatter {
 public:
  MediaTempoFormatter(const char* name, bool showUnit) : MediaBpmFormatter(name, showUnit) {}

  bool print(String& text, const Variant& value) const override;
  /// A tempo n in beats per minute: the period 60 / n (n in single
  /// precision). False, value untouched, when the text does not begin with
  /// a number or n is 0 (a tempo of 0 has no period).
  bool scan(Variant& value, const String& text) const override;
};
