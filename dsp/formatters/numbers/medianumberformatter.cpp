/*
 * Shows positive integers and blanks the rest, so print and scan are not symmetric: "0" scans to
 * 0, which prints as an empty text.
 */
#include "dsp/formatters/numbers/medianumberformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaNumberFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  text = String();
  if (n > 0) text.appendInt(n);
  return true;
}

bool MediaNumberFormatter::scan(Variant& value, const String& text) const {
  int64_t n = 0;
  if (!readLeadingInteger(text, n)) return false;
  value = n;
  return true;
}
