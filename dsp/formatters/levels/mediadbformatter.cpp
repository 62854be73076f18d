/*
 * Turns a dB level into text through formatGainDb and reads one back as the plain leading number.
 */
#include "dsp/formatters/levels/mediadbformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/curves/formatgaindb.h"

bool MediaDbFormatter::print(String& text, const Variant& value) const {
  // Only floating-point values go through readNumber, which turns NaN and infinities into 0; other
  // kinds reach formatGainDb as they are.
  text = formatGainDb(value.isFloat() ? Variant(readNumber(value)) : value);
  return true;
}

bool MediaDbFormatter::scan(Variant& value, const String& text) const {
  double db = 0;
  if (!readLeadingNumber(text, db)) return false;
  value = db;
  return true;
}
