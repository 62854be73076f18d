/*
 * Prints a float with two decimals and reads one back through scanFloat.
 */
#include "base/formatters/floatformatter.h"

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/scanfloat.h"

namespace Core {

void FloatFormatter::print(FormatterData& data) const {
  CStringBuffer<128> text;
  // With unit V, 1.5 prints 1.50 V; a null unit drops the space too.
  if (unit)
    text.appendFormat("%.2f %s", static_cast<double>(data.value), unit);
  else
    text.appendFormat("%.2f", static_cast<double>(data.value));
  copyOut(data, text);
}

bool FloatFormatter::scan(FormatterData& data) const { return scanFloat(data.value, data.text); }

}  // namespace Core
