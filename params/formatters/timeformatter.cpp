/*
 * Keeps values in seconds while the text switches between ms and s; scanning brings either unit
 * back to seconds.
 */
#include "params/formatters/timeformatter.h"

#include <cstring>

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/scanfloat.h"

// Decimals shrink as the number grows: 0.05 takes the second branch and prints "50.0 ms".
void TimeFormatter::print(Core::FormatterData& data) const {
  Core::CStringBuffer<128> text;
  const float v = data.value;
  // Thresholds compare in single precision, so 0.01 itself is not below 0.01.
  if (v < 0.01f)
    text.appendFormat("%1.2f ms", static_cast<double>(v * 1000.f));
  else if (v < 0.1f)
    text.appendFormat("%2.1f ms", static_cast<double>(v * 1000.f));
  else if (v < 1.f)
    text.appendFormat("%3.0f ms", static_cast<double>(v * 1000.f));
  else
    text.appendFormat("%1.2f s", static_cast<double>(v));
  copyOut(data, text);
}

bool TimeFormatter::scan(Core::FormatterData& data) const {
  float v = 0.f;
  if (!Core::scanFloat(v, data.text)) return false;
  // "ms" has to be tested first, since it also contains an 's' and would otherwise pass for
  // seconds.
  if (std::strstr(data.text, "ms"))
    v *= 0.001f;
  else if (!std::strchr(data.text, 's'))
    v *= 0.001f;  // a bare number counts as milliseconds
  data.value = v;
  return true;
}
