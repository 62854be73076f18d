/*
 * Prints a controller number behind a fixed prefix and scans it back only when that prefix stands
 * at the very start.
 */
#include "dsp/formatters/midi/mediacontrollerclassformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaControllerClassFormatter::print(String& text, const Variant& value) const {
  printFormatted(text, "Control/%d", static_cast<int>(readInteger(value)));
  return true;
}

bool MediaControllerClassFormatter::scan(Variant& value, const String& text) const {
  // The length of "Control/", which must change together with the literal here and in print.
  static constexpr int32_t kPrefixLength = 8;
  if (!text.subString(0, kPrefixLength).equals(String("Control/"))) return false;
  int64_t n = 0;
  if (!readLeadingInteger(text.subString(kPrefixLength), n)) return false;
  value = n;
  return true;
}
