/*
 * Chooses unit and decimals by the size of the value when printing, and undoes the kHz scaling
 * when scanning.
 */
#include "params/formatters/frequencyformatter.h"

#include <cstring>

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/scanfloat.h"

void FrequencyFormatter::print(Core::FormatterData& data) const {
  Core::CStringBuffer<128> text;
  float v = data.value;
  if (v >= 1000.f) {
    v *= 0.001f;
    text.appendFormat(wholeNumbers_ ? "%.0f kHz" : "%.02f kHz", static_cast<double>(v));
  } else if (v >= 100.f) {
    text.appendFormat(wholeNumbers_ ? "%.0f Hz" : "%.01f Hz", static_cast<double>(v));
  } else {
    text.appendFormat(wholeNumbers_ ? "%.0f Hz" : "%.02f Hz", static_cast<double>(v));
  }
  copyOut(data, text);
}

bool FrequencyFormatter::scan(Core::FormatterData& data) const {
  // scanFloat sets its target to 0 on failure, so a local keeps data.value intact.
  float v = 0.f;
  if (!Core::scanFloat(v, data.text)) return false;
  // "1.20 kHz" reads as 1.2 and becomes 1200.
  if (std::strchr(data.text, 'k')) v *= 1000.f;
  data.value = v;
  return true;
}
