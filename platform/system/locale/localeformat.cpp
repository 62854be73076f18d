/*
 * Turns dates, times, durations and byte sizes into text in a caller's buffer, and reads durations
 * back from text. The print methods go through put, which cuts to the buffer and gives the length
 * written; values that cannot be shown go through fail, which gives -1. scanDuration copies a
 * bounded part of the text and tries up to three readers on it in a fixed order. Each reader
 * answers the position where it stopped, or null for no match, so the caller can try the next one
 * or check what follows. No state is kept between calls.
 */
#include "platform/system/locale/localeformat.h"

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Formats into the caller's buffer under the limits of ILocaleFormat; the
// texts made here are ASCII, so a cut never splits a character.
int32_t put(char* buffer, int32_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int32_t put(char* buffer, int32_t size, const char* format, ...) {
  if (!buffer || size < 1) return -1;
  va_list args;
  va_start(args, format);
  // vsnprintf ends the text with a zero within size and answers the length the full text would
  // have had, which may be larger than the buffer.
  int n = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
  va_end(args);
  if (n < 0) {
    buffer[0] = 0;
    return -1;
  }
  // On a cut the length really stored is answered: "09:05:00" into 5 bytes gives n = 8, leaves
  // "09:0" and answers 4.
  return n < size ? n : size - 1;
}

int32_t fail(char* buffer, int32_t size) {
  if (buffer && size >= 1) buffer[0] = 0;
  return -1;
}

// The byte-size wording without and with the "/s" suffix.
int32_t printSize(char* buffer, int32_t size, double bytes, const char* suffix) {
  if (!std::isfinite(bytes)) return fail(buffer, size);
  const double kb = 1024.0, mb = kb * 1024.0, gb = mb * 1024.0;
  // The unit is picked by magnitude and the signed value is divided, so -1536 becomes "-1.5 KB".
  double a = std::fabs(bytes);
  if (a < kb) return put(buffer, size, "%.0f B%s", bytes, suffix);
  if (a < mb) return put(buffer, size, "%.1f KB%s", bytes / kb, suffix);
  if (a < gb) return put(buffer, size, "%.1f MB%s", bytes / mb, suffix);
  return put(buffer, size, "%.2f GB%s", bytes / gb, suffix);
}

// --- duration scanning ------------------------------------------------------

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
const char* skipSpace(const char* p) {
  while (isSpace(*p)) p++;
  return p;
}

// An unsigned decimal number "ddd[.ddd]" (comma as point too); digits beyond
// what a double holds are read but make no difference. Null when no digit.
const char* readNumber(const char* p, double& out, int& intDigits) {
  double value = 0;
  intDigits = 0;
  while (isDigit(*p)) {
    value = value * 10 + (*p - '0');
    intDigits++;
    p++;
  }
  int fracDigits = 0;
  // A point is taken only with a digit behind it, so "5." stops before the point while "1,5" gives
  // 1.5.
  if ((*p == '.' || *p == ',') && isDigit(p[1])) {
    p++;
    double scale = 0.1;
    while (isDigit(*p)) {
      value += (*p - '0') * scale;
      scale *= 0.1;
      fracDigits++;
      p++;
    }
  }
  // Either part alone is enough: ".5" has no integer digits but is still a number.
  if (intDigits == 0 && fracDigits == 0) return nullptr;
  out = value;
  return p;
}

// "[-]a:bb[:cc][.fff]": answers the end, or null when the text is not in
// clock form (it needs at least one colon).
const char* readClock(const char* p, double& out) {
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    p++;
  }
  double fields[3];
  int count = 0;
  for (;;) {
    const char* start = p;
    double v = 0;
    while (isDigit(*p)) {
      v = v * 10 + (*p - '0');
      p++;
    }
    int digits = static_cast<int>(p - start);
    if (digits == 0) return nullptr;
    // Only the first field may be large: "90:00" is accepted as 5400 seconds, "1:75" is refused.
    if (count > 0 && (digits > 2 || v >= 60)) return nullptr;
    fields[count++] = v;
    // Going on only while count is below 3 keeps fields within its bounds; a colon with no digit
    // behind it is left unread for the caller to judge.
    if (*p == ':' && count < 3 && isDigit(p[1])) {
      p++;
      continue;
    }
    break;
  }
  if (count < 2) return nullptr;
  double fraction = 0;
  if ((*p == '.' || *p == ',') && isDigit(p[1])) {
    p++;
    double scale = 0.1;
    while (isDigit(*p)) {
      fraction += (*p - '0') * scale;
      scale *= 0.1;
      p++;
    }
  }
  double total = 0;
  // Each step moves the earlier fields up by a factor of 60: 1:02:03 runs through 1, 62 and 3723.
  // With two fields the first one therefore means minutes.
  for (int i = 0; i < count; i++) total = total * 60 + fields[i];
  total += fraction;
  out = negative ? -total : total;
  return p;
}

// The factor of a unit word in seconds, or 0 when it is not a unit.
double unitFactor(const char* word, size_t length) {
  static const struct {
    const char* name;
    double factor;
  } kUnits[] = {
      {"h", 3600},
      {"hr", 3600},
      {"hrs", 3600},
      {"hour", 3600},
      {"hours", 3600},
      {"m", 60},
      {"min", 60},
      {"mins", 60},
      {"minute", 60},
      {"minutes", 60},
      {"s", 1},
      {"sec", 1},
      {"secs", 1},
      {"second", 1},
      {"seconds", 1},
      {"ms", 0.001},
      {"millisecond", 0.001},
      {"milliseconds", 0.001},
  };
  for (const auto& unit : kUnits) {
    // The word is not zero-terminated, so its length must match first; this also stops "mi" from
    // matching "min".
    if (std::strlen(unit.name) != length) continue;
    bool same = true;
    for (size_t i = 0; i < length && same; i++) {
      char c = word[i];
      // Only the input is lowered, so names in the table must be written in lower case.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == unit.name[i];
    }
    if (same) return unit.factor;
  }
  return 0;
}

// Terms "<number> [unit]" summed up: answers the end, or null when no term
// was read or a word after a number is no unit.
const char* readUnits(const char* p, double& out) {
  bool negative = false;
  if (*p == '-' || *p == '+') {
    // The one leading sign holds for the whole sum: "-1h 30m" is -5400. A sign before a later term
    // is no number and ends the reading there.
    negative = *p == '-';
    p = skipSpace(p + 1);
  }
  double total = 0;
  int terms = 0;
  for (;;) {
    const char* q = skipSpace(p);
    double number;
    int intDigits;
    const char* afterNumber = readNumber(q, number, intDigits);
    if (!afterNumber) break;
    q = skipSpace(afterNumber);
    const char* word = q;
    while (isLetter(*q)) q++;
    double factor = 1;
    if (q > word) {
      factor = unitFactor(word, static_cast<size_t>(q - word));
      // An unknown word fails the whole reading rather than ending it, which is why 0 can never be
      // a real factor in the table.
      if (factor == 0) return nullptr;
      p = q;
    } else {
      // Without a unit the end stays right behind the number, and factor 1 makes it seconds: "1h
      // 30" is 3600 + 30 = 3630.
      p = afterNumber;
    }
    total += number * factor;
    terms++;
  }
  if (terms == 0) return nullptr;
  out = negative ? -total : total;
  return p;
}

}  // namespace

int32_t LocaleFormat::printDate(char* buffer, int32_t size, const DateTime& date, int32_t) const {
  if (date.year == 0 && date.month == 0 && date.day == 0) return put(buffer, size, "%s", "");
  return put(buffer, size, "%04" PRId32 "-%02" PRId32 "-%02" PRId32, date.year, date.month, date.day);
}

int32_t LocaleFormat::printTime(char* buffer, int32_t size, const TimeOfDay& time, int32_t) const {
  return put(buffer, size, "%02" PRId32 ":%02" PRId32 ":%02" PRId32, time.hour, time.minute, time.second);
}

int32_t LocaleFormat::printDuration(char* buffer, int32_t size, double seconds, bool withFraction) const {
  // The limit also keeps the rounding below in range: 10^12 seconds are 10^15 milliseconds, which
  // fits in int64_t.
  if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxDuration) return fail(buffer, size);
  // Round once, in the smallest unit shown, so 59.9996 s never prints as 0:60.
  int64_t total = static_cast<int64_t>(std::llround(std::fabs(seconds) * (withFraction ? 1000.0 : 1.0)));
  int64_t ms = 0;
  if (withFraction) {
    ms = total % 1000;
    total /= 1000;
  }
  // For 3661.5 with the fraction, total was 3661500, leaving ms = 500 and total = 3661; hours,
  // minutes and secs are then 1, 1 and 1, printed as "1:01:01.500".
  int64_t hours = total / 3600;
  int64_t minutes = (total / 60) % 60;
  int64_t secs = total % 60;
  // The sign is decided after rounding, so -0.0004 prints without a minus because nothing but
  // zeros is left to show.
  const char* sign = (seconds < 0 && (total > 0 || ms > 0)) ? "-" : "";
  char fraction[8] = "";
  if (withFraction) std::snprintf(fraction, sizeof fraction, ".%03" PRId64, ms);
  if (hours > 0)
    return put(buffer, size, "%s%" PRId64 ":%02" PRId64 ":%02" PRId64 "%s", sign, hours, minutes, secs, fraction);
  return put(buffer, size, "%s%" PRId64 ":%02" PRId64 "%s", sign, minutes, secs, fraction);
}

int32_t LocaleFormat::printByteSize(char* buffer, int32_t size, double bytes, int32_t) const {
  return printSize(buffer, size, bytes, "");
}

int32_t LocaleFormat::printBytesPerSecond(char* buffer, int32_t size, double bytesPerSecond, int32_t) const {
  return printSize(buffer, size, bytesPerSecond, "/s");
}

int32_t LocaleFormat::scanDuration(double& seconds, const char* text, int32_t scanMode, int32_t flags) const {
  char copy[kMaxScanText + 1];
  // strnlen stops at the limit, so a longer text is cut, and the zero set below ends every
  // reader's loop inside copy.
  size_t n = text ? strnlen(text, kMaxScanText) : 0;
  if (n) std::memcpy(copy, text, n);
  copy[n] = 0;

  const char* p = skipSpace(copy);
  double value = 0;
  const char* end = nullptr;
  // The clock form must be tried first: readUnits would take "1:30" as the number 1 and stop at
  // the colon, giving one second.
  if (scanMode & kDurationClock) end = readClock(p, value);
  if (!end && (scanMode & kDurationUnits)) end = readUnits(p, value);
  if (!end && (scanMode & kDurationClock)) {
    // A bare number is seconds in the clock form too.
    const char* q = p;
    bool negative = *q == '-';
    if (*q == '-' || *q == '+') q++;
    int intDigits;
    double number;
    if (const char* after = readNumber(q, number, intDigits)) {
      end = after;
      value = negative ? -number : number;
    }
  }
  if (!end) return 1;
  // Unless the whole text is asked for, whatever follows the part that was read is ignored; with
  // the flag only white space may follow.
  if ((flags & kDurationWholeText) && *skipSpace(end) != 0) return 1;
  // Very long digit runs can grow to infinity in the readers and are caught here. On every failure
  // seconds keeps the caller's value.
  if (!std::isfinite(value) || std::fabs(value) > kMaxDuration) return 1;
  seconds = value;
  return 0;
}
