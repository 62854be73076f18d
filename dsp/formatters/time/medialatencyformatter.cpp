/*
 * Shows seconds as milliseconds, with one decimal below 100 seconds and none from there on.
 */
#include "dsp/formatters/time/medialatencyformatter.h"

#include <cmath>

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaLatencyFormatter::print(String& text, const Variant& value) const {
  const float s = readFloat(value);
  // This can overflow to infinity; the last branch then multiplies in double.
  const float ms = s * 1000.f;
  if (static_cast<double>(s) < 100.0)
    printFormatted(text, "%.1f ms", static_cast<double>(ms));
  else
    printFormatted(text, "%.0f ms", std::isfinite(ms) ? std::trunc(ms) : std::trunc(s * 1000.0));
  return true;
}
