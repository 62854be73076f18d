/*
 * Converts between a normalised value and whole percent text: 0.5 prints as "50%", which scans
 * back to 0.5.
 */
#include "core/formatters/systempercentformatter.h"

#include <cinttypes>
#include <cstdio>

#include "core/text/string.h"
#include "core/values/roundtoint.h"
#include "core/values/variant.h"

bool SystemPercentFormatter::print(String& text, const Variant& value) const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%" PRId32 "%%", roundToInt(toDouble(value) * 100.0));
  text = String(buffer);
  return true;
}

bool SystemPercentFormatter::scan(Variant& value, const String& text) const {
  double number = 0;
  // Fractions and a decimal comma are accepted although print shows neither: "12,5%" gives 12.5 x
  // 0.01 = 0.125.
  if (!readLeadingNumber(text, number)) return false;
  value = number * 0.01;
  return true;
}
