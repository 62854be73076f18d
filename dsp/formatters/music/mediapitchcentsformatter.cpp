/*
 * Writes cents with a format picked by the variant's type, and scans them back as a double, so an
 * integer value does not come back as an integer.
 */
#include "dsp/formatters/music/mediapitchcentsformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaPitchCentsFormatter::print(String& text, const Variant& value) const {
  if (value.isInt())
    printFormatted(text, "%d ct", static_cast<int>(readInteger(value)));
  else
    printFormatted(text, "%.2f ct", static_cast<double>(readFloat(value)));
  return true;
}

bool MediaPitchCentsFormatter::scan(Variant& value, const String& text) const {
  double cents = 0;
  if (!readLeadingNumber(text, cents)) return false;
  value = cents;
  return true;
}
