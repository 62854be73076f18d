/*
 * Holds the conversions the formatters share: Variant to a finite number for printing, text to a
 * number for scanning, and printf output into a String. Integer scans copy the text into a fixed
 * ASCII buffer and parse that with strtoll.
 */
#include "dsp/formatters/mediaformatter.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/paramsmath.h"

double MediaFormatter::readNumber(const Variant& value) {
  double v = value.asDouble();
  return std::isfinite(v) ? v : 0.0;
}

float MediaFormatter::readFloat(const Variant& value) { return ParamsMath::narrow(readNumber(value)); }

int32_t MediaFormatter::readInteger(const Variant& value) {
  // Going through uint32_t keeps just the low 32 bits, so 4294967297 (2^32 + 1) reads as 1.
  if (value.isInt()) return static_cast<int32_t>(static_cast<uint32_t>(value.asInt64()));
  if (value.isFloat()) return ParamsMath::truncateToInt32(value.asDouble());
  return 0;
}

// The half is added away from zero on either side: 2.5 gives floor(3.0) = 3 and -2.5 gives
// ceil(-3.0) = -3.
double MediaFormatter::roundHalfAway(double x) { return x < 0 ? std::ceil(x - 0.5) : std::floor(x + 0.5); }

float MediaFormatter::roundHalfAway(float x) { return x < 0 ? std::ceil(x - 0.5f) : std::floor(x + 0.5f); }

bool MediaFormatter::toAscii(const String& text, char* buffer, int32_t size) {
  if (size <= 0) return false;
  // Terminated first, so the early return for an empty text leaves a valid empty C string.
  buffer[0] = 0;
  if (text.isEmpty()) return true;
  if (text.toCString(TextEncoding::ASCII, buffer, size) < 0) {
    // Drops whatever the failed conversion may have written, so a caller never parses half a text.
    buffer[0] = 0;
    return false;
  }
  return true;
}

bool MediaFormatter::readLeadingInteger(const char* text, int64_t& value, const char** end) {
  if (!text) return false;
  const char* p = text;
  while (*p == ' ' || *p == '\t') p++;
  const char* digits = p + (*p == '+' || *p == '-' ? 1 : 0);
  // strtoll returns 0 without a range error for text such as "-" or "abc"; this check keeps that
  // from passing as a real zero.
  if (*digits < '0' || *digits > '9') return false;
  char* stop = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  long long v = std::strtoll(p, &stop, 10);
  if (errno == ERANGE) return false;
  value = static_cast<int64_t>(v);
  if (end) *end = stop;
  return true;
}

bool MediaFormatter::readLeadingInteger(const String& text, int64_t& value) {
  char buffer[128];
  return toAscii(text, buffer, sizeof buffer) && readLeadingInteger(buffer, value);
}

bool MediaFormatter::scanHexOrDecimal(const String& text, int64_t& value) {
  // The prefix alone selects the base: "#10" is read as hexadecimal 16, "10" as decimal ten.
  if (text.charAt(0) == u'#') return text.subString(1).getHexValue(value);
  return readLeadingInteger(text, value);
}

void MediaFormatter::printFormatted(String& text, const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  text = String(buffer);
}
