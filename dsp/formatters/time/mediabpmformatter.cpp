/*
 * Rounds a tempo, trims its trailing zeros and adds the unit if wanted; scan takes just the
 * leading number, so it needs no knowledge of the unit.
 */
#include "dsp/formatters/time/mediabpmformatter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/text/string.h"
#include "core/values/variant.h"

void MediaBpmFormatter::printBpm(String& text, double bpm) const {
  // Past 1e15 four decimals are below the double's resolution anyway.
  if (std::fabs(bpm) < 1e15) bpm = roundHalfAway(bpm * 10000.0) * 0.0001;
  // The largest double has 309 digits before the point, which fits with sign, decimals and unit.
  char buffer[384];
  std::snprintf(buffer, sizeof buffer, "%.4f", bpm);
  size_t length = std::strlen(buffer);
  // 120.125 is written as "120.1250" and loses one zero; 120 loses two and stays "120.00".
  for (int dropped = 0; dropped < 2 && length > 0 && buffer[length - 1] == '0'; dropped++) buffer[--length] = 0;
  if (showUnit_) std::snprintf(buffer + length, sizeof buffer - length, " BPM");
  text = String(buffer);
}

bool MediaBpmFormatter::print(String& text, const Variant& value) const {
  printBpm(text, readNumber(value));
  return true;
}

bool MediaBpmFormatter::scan(Variant& value, const String& text) const {
  double bpm = 0;
  if (!readLeadingNumber(text, bpm)) return false;
  value = bpm;
  return true;
}
