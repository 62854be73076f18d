/*
 * Converts between a position and percent, multiplying by 100 to print and by 0.01 to scan.
 */
#include "dsp/formatters/midi/mediacontrollervalueformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/paramsmath.h"

bool MediaControllerValueFormatter::print(String& text, const Variant& value) const {
  text = String();
  text.appendFloatValue(readNumber(value) * 100.0, 2);
  return true;
}

bool MediaControllerValueFormatter::scan(Variant& value, const String& text) const {
  double percent = 0;
  if (!readLeadingNumber(text, percent)) return false;
  // Input out of range is pulled in, not refused: "150" gives 1 and "-5" gives 0.
  value = ParamsMath::clamp01(percent * 0.01);
  return true;
}
