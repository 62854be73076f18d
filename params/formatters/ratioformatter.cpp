/*
 * Prints ratios, with a word in place of the number at the top of a large enough range.
 */
#include "params/formatters/ratioformatter.h"

#include <cstring>

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/scanfloat.h"

void RatioFormatter::print(Core::FormatterData& data) const {
  Core::CStringBuffer<128> text;
  const float v = data.value;
  // The comparison is exact: with a maximum of 100, 100 prints "inf:1" and 99.5 prints "99.5:1".
  if (data.range && v == data.range[1] && v >= 50.f)
    text.appendFormat("%s:1", "inf");
  else
    text.appendFormat("%2.1f:1", static_cast<double>(v));
  copyOut(data, text);
}

bool RatioFormatter::scan(Core::FormatterData& data) const {
  // Without a range, or with a maximum below 50, "inf" goes to scanFloat like other text.
  if (data.text && std::strstr(data.text, "inf") && data.range && data.range[1] >= 50.f) {
    data.value = data.range[1];
    return true;
  }
  return Core::scanFloat(data.value, data.text);
}
