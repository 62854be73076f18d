/*
 * Rounds a tempo to four decimals, prints it and trims the text; scanning reads straight into the
 * value.
 */
#include "params/formatters/bpmformatter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/scanfloat.h"

void BpmFormatter::print(Core::FormatterData& data) const {
  const float v = data.value;
  const float s = v > 0.f ? 0.5f : v < 0.f ? -0.5f : 0.f;
  const float sum = v * 10000.f + s;
  // 120.5 becomes 1205000.5, floors to 1205000 and prints as "120.5000" before trimming.
  const double shown = std::floor(static_cast<double>(sum)) * 0.0001;
  char number[128];
  std::snprintf(number, sizeof number, "%.4lf", shown);
  // Four decimals, of which up to two trailing zeros go.
  for (int pass = 0; pass < 2; ++pass) {
    // "123.4560" loses one zero, then the second pass stops at the 6.
    size_t n = std::strlen(number);
    if (n > 0 && number[n - 1] == '0') number[n - 1] = 0;
  }
  Core::CStringBuffer<128> text(number);
  if (showUnit_) text.append(" BPM");
  copyOut(data, text);
}

bool BpmFormatter::scan(Core::FormatterData& data) const { return Core::scanFloat(data.value, data.text); }
