#include "params/formatters/millisecondsformatter.h"

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/scanfloat.h"

void MillisecondsFormatter::print(Core::FormatterData& data) const {
  Core::CStringBuffer<128> text;
  const float v = data.value;
  if (fine_) {
    text.appendFormat(v < 10.f ? "%.3f ms" : "%.2f ms", static_cast<double>(v));
  } else if (v >= 0.f && v < 1.f) {
    // Tenths below one ms; a negative value would come out as "0.-5 ms", so
    // it takes the general form below.
    text.appendFormat("0.%d ms", truncateToInt(v * 10.f));
  } else {
    text.appendFormat("%.1f ms", static_cast<double>(v));
  }
  copyOut(data, text);
}

bool MillisecondsFormatter::scan(Core::FormatterData& data) const { return Core::scanFloat(data.value, data.text); }
