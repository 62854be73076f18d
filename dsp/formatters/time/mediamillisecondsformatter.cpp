/*
 * Keeps the value in seconds and converts at the text boundary: 0.0125 becomes 12.5 and prints "13
 * ms", which scans back to 0.013.
 */
#include "dsp/formatters/time/mediamillisecondsformatter.h"

#include "core/text/string.h"
#include "core/values/roundtoint.h"
#include "core/values/variant.h"

bool MediaMillisecondsFormatter::print(String& text, const Variant& value) const {
  printFormatted(text, "%d ms", static_cast<int>(roundToInt(readNumber(value) * 1000.0)));
  return true;
}

bool MediaMillisecondsFormatter::scan(Variant& value, const String& text) const {
  double ms = 0;
  if (!readLeadingNumber(text, ms)) return false;
  value = ms * 0.001;
  return true;
}
