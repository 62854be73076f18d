/*
 * Splits a cent value into octaves, semitones and cents with integer arithmetic after rounding;
 * scan reads the three parts separately and sums them.
 */
#include "dsp/formatters/music/mediapitchcentssemitonesformatter.h"

#include <cinttypes>
#include <cmath>
#include <cstring>

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaPitchCentsSemitonesFormatter::print(String& text, const Variant& value) const {
  const float v = readFloat(value);
  // Adding 0.5 before the truncation rounds to hundredths of a cent; the division below then cuts
  // the fraction, so 99.6 gives 9960 and c = 99.
  double hundredths = std::trunc(static_cast<double>(std::fabs(v) * 100.f + 0.5f));
  if (hundredths > 9e18) hundredths = 9e18;  // stays within 64 bits
  const int64_t c = static_cast<int64_t>(hundredths) / 100;
  const int64_t octaves = c / 1200;
  char buffer[96];
  int length = std::snprintf(buffer, sizeof buffer, "%s", v < 0 && c != 0 ? "-" : "");
  if (octaves != 0) length += std::snprintf(buffer + length, sizeof buffer - length, "%" PRId64 " oct ", octaves);
  // The remainders work because 1200 is a multiple of 100: c = 2575 has 2 octaves, 2575 % 1200 /
  // 100 = 1 and 2575 % 100 = 75, printed as "2 oct 1.75 st".
  std::snprintf(buffer + length, sizeof buffer - length, "%d.%02d st", static_cast<int>(c % 1200 / 100),
                static_cast<int>(c % 100));
  text = String(buffer);
  return true;
}

bool MediaPitchCentsSemitonesFormatter::scan(Variant& value, const String& text) const {
  MutableString lower(text);
  lower.trimWhitespace();
  lower.toLowercase();
  char buffer[128];
  toAscii(lower, buffer, sizeof buffer);  // text that is not ASCII reads as nothing: 0
  const char* p = buffer;
  const bool negative = *p == '-';
  if (negative) p++;
  int64_t octaves = 0, semitones = 0, cents = 0;
  // An empty text is skipped, as p + 1 would lie past its terminator.
  if (*p)
    if (const char* o = std::strchr(p + 1, 'o')) {
      readLeadingInteger(p, octaves);
      p = o + 1;
      while (*p && (*p < '0' || *p > '9')) p++;
    }
  const char* end = nullptr;
  if (readLeadingInteger(p, semitones, &end) && *end == '.') readLeadingInteger(end + 1, cents);
  const double amount =
      static_cast<double>(semitones) * 100.0 + static_cast<double>(cents) + static_cast<double>(octaves) * 1200.0;
  // The sign covers the whole sum: "-1 oct 1.50 st" gives -(100 + 50 + 1200) = -1350.
  value = negative ? -amount : amount;
  return true;
}
