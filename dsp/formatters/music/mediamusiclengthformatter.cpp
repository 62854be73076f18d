#include "dsp/formatters/music/mediamusiclengthformatter.h"

#include <cmath>

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaMusicLengthFormatter::print(String& text, const Variant& value) const {
  const double x = readNumber(value);
  const double a = std::fmin(std::fabs(x), 1e300);  // keeps a x 400 finite
  // Whole ticks, truncated; the small allowance keeps lengths such as 2.3
  // (919.99999... ticks in binary) from losing a tick to rounding error.
  const double ticks = std::trunc(a * 400.0 + 1e-7);
  const double whole = std::trunc(ticks / 400.0);
  const double rest = ticks - whole * 400.0;
  const int beats = static_cast<int>(rest / 100.0);
  printFormatted(text, "%s%.0f.%02d.%02d", x < 0 ? "-" : "", whole, beats, static_cast<int>(rest - beats * 100.0));
  return true;
}

bool MediaMusicLengthFormatter::scan(Variant& value, const String& text) const {
  if (text.isEmpty()) return false;
  const bool negative = text.charAt(0) == u'-';
  Variant items[3];
  if ((negative ? text.subString(1) : text).scanFormat(String("%i(1).%i(2).%i(3)"), items, 3) < 1) return false;
  const double length = static_cast<double>(items[0].asInt64()) + static_cast<double>(items[1].asInt64()) * 0.25 +
                        static_cast<double>(items[2].asInt64()) * 0.0025;
  value = negative ? -length : length;
  return true;
}
