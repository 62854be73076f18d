#include "core/values/portabledatetime.h"

#include <cinttypes>
#include <cstdio>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One "%<width>d" field as a formatted scan reads it, without the undefined
// behaviour of an overflowing %d: white space, then at most width characters
// of an optional sign and digits (at least one digit).
bool readField(const char*& p, int width, int32_t& out) {
  const char* q = p;
  while (isSpace(*q)) q++;
  bool negative = false;
  int used = 0;
  if ((*q == '-' || *q == '+') && used < width) {
    negative = *q == '-';
    q++;
    used++;
  }
  int digits = 0;
  int32_t value = 0;
  while (used < width && *q >= '0' && *q <= '9') {
    value = value * 10 + (*q - '0');  // at most 4 digits: no overflow
    q++;
    used++;
    digits++;
  }
  if (digits == 0) return false;
  out = negative ? -value : value;
  p = q;
  return true;
}

}  // namespace

String formatPortableDateTime(const DateTime& d) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer,
                "%04" PRId32 "/%02" PRId32 "/%02" PRId32 " %02" PRId32 ":%02" PRId32 ":%02" PRId32 ".%03" PRId32,
                d.year, d.month, d.day, d.hour, d.minute, d.second, d.ms);
  return String(buffer);
}

bool scanPortableDateTime(DateTime& out, const String& text) {
  out = DateTime{};
  char buffer[256];
  buffer[0] = 0;
  if (!text.isEmpty() && text.toCString(TextEncoding::ASCII, buffer, sizeof buffer) < 0) buffer[0] = 0;

  // {field, width, separator that must precede it (0: white space allowed)}
  struct Step {
    int32_t DateTime::*field;
    int width;
    char separator;
  };
  static const Step kSteps[] = {
      {&DateTime::year, 4, 0},     {&DateTime::month, 2, '/'},  {&DateTime::day, 2, '/'}, {&DateTime::hour, 2, ' '},
      {&DateTime::minute, 2, ':'}, {&DateTime::second, 2, ':'}, {&DateTime::ms, 3, '.'},
  };
  const char* p = buffer;
  int read = 0;
  for (const Step& step : kSteps) {
    if (step.separator == ' ') {
      // A blank in the form matches any white space, also none.
      while (isSpace(*p)) p++;
    } else if (step.separator) {
      if (*p != step.separator) break;
      p++;
    }
    int32_t value;
    if (!readField(p, step.width, value)) break;
    out.*step.field = value;
    read++;
  }
  return read >= 3;
}
