/*
 * Converts between a beat period and a tempo and leaves the text to the inherited printBpm: 0.5 s
 * prints as 120 BPM.
 */
#include "dsp/formatters/time/mediatempoformatter.h"

#include <cmath>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/paramsmath.h"

bool MediaTempoFormatter::print(String& text, const Variant& value) const {
  const double period = readNumber(value);
  double bpm = period == 0 ? 0.0 : 60.0 / period;
  if (!std::isfinite(bpm)) bpm = 0.0;
  printBpm(text, bpm);
  return true;
}

bool MediaTempoFormatter::scan(Variant& value, const String& text) const {
  double number = 0;
  if (!readLeadingNumber(text, number)) return false;
  const float bpm = ParamsMath::narrow(number);
  // Tested after narrowing, so a number that becomes 0 there is refused too.
  if (bpm == 0.f) return false;
  value = 60.0 / static_cast<double>(bpm);
  return true;
}
