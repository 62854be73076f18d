/*
 * Prints fractions as percent text and scans them back. The constructor builds the printf format
 * once, and print applies it to a value already rounded to tenths.
 */
#include "base/formatters/percentformatter.h"

#include <cstdio>

#include "base/formatters/scanfloat.h"

namespace Core {

PercentFormatter::PercentFormatter(const char* name, int decimals) noexcept : Formatter(name) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  // Each "%%" comes out as one percent sign: decimals 1 gives the format "%.1f %%".
  std::snprintf(format, sizeof format, "%%.%df %%%%", decimals);
}

void PercentFormatter::print(FormatterData& data) const {
  if (!data.text || data.textSize <= 0) return;
  // Tenths of a percent, rounded half away from zero.
  double scaled = static_cast<double>(data.value) * 1000.0;
  // 0.1234 scales to about 123.4, becomes 123 and prints as 12.3 with one decimal.
  int n = truncateToInt(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(data.text, static_cast<size_t>(data.textSize), format, n * 0.1);
#pragma GCC diagnostic pop
}

bool PercentFormatter::scan(FormatterData& data) const {
  float number = 0.f;
  if (!scanFloat(number, data.text)) return false;
  data.value = static_cast<float>(number * 0.01);
  return true;
}

}  // namespace Core
