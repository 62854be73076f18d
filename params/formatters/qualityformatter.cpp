/*
 * Shows twice the stored value and halves what it scans; the two factors must stay reciprocal.
 */
#include "params/formatters/qualityformatter.h"

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/scanfloat.h"

void QualityFormatter::print(Core::FormatterData& data) const {
  Core::CStringBuffer<128> text;
  text.appendFormat("%.02f", static_cast<double>(2.f * data.value));
  copyOut(data, text);
}

bool QualityFormatter::scan(Core::FormatterData& data) const {
  // A local, because a failed scanFloat writes 0.
  float v = 0.f;
  if (!Core::scanFloat(v, data.text)) return false;
  data.value = v * 0.5f;
  return true;
}
