#include "params/formatters/gaindbformatter.h"

#include <cmath>

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/scanfloat.h"

void GainDbFormatter::print(Core::FormatterData& data) const {
  Core::CStringBuffer<128> text;
  const float v = data.value;
  if (static_cast<double>(v) < kSilence) {
    text.append("-oo");
    if (showUnit_) text.append(" dB");
    copyOut(data, text);
    return;
  }
  const float d = 20.f * std::log10(v);
  // Half away from zero to one decimal; std::trunc keeps a NaN a NaN
  // instead of an undefined integer conversion.
  const float r = std::trunc(d * 10.f + (d < 0.f ? -0.5f : 0.5f)) * 0.1f;
  if (r == 0.f) {
    text.append("0 dB");
  } else {
    text.appendFormat(r > 0.f ? "+%.1f" : "%.1f", static_cast<double>(r));
    if (showUnit_) text.append(" dB");
  }
  copyOut(data, text);
}

bool GainDbFormatter::scan(Core::FormatterData& data) const {
  float db = 0.f;
  if (!Core::scanFloat(db, data.text)) return false;
  data.value = db < -144.f ? kScanFloor : std::pow(10.f, db * 0.05f);
  return true;
}
