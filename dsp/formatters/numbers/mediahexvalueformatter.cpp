/*
 * Prints an integer as hexadecimal digits and reads it back through scanHexOrDecimal; a text that
 * does not read leaves value untouched.
 */
#include "dsp/formatters/numbers/mediahexvalueformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaHexValueFormatter::print(String& text, const Variant& value) const {
  text = String("#");
  text.appendHexValue(readInteger(value), -1);
  return true;
}

bool MediaHexValueFormatter::scan(Variant& value, const String& text) const {
  int64_t n = 0;
  if (!scanHexOrDecimal(text, n)) return false;
  value = n;
  return true;
}
