/*
 * Prints a loudness with its LUFS unit and scans the leading number back without conversion.
 */
#include "dsp/formatters/levels/medialufsformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "dsp/formatters/mediatexts.h"

bool MediaLufsFormatter::print(String& text, const Variant& value) const {
  const float d = readFloat(value);
  // The value is already logarithmic, so it is compared and printed directly. Only the plus sign
  // needs its own format; printf supplies the minus.
  if (d < -144.f)
    text = MediaTexts::silenceLufs();
  else
    printFormatted(text, d > 0.f ? "+%.1f LUFS" : "%.1f LUFS", static_cast<double>(d));
  return true;
}

bool MediaLufsFormatter::scan(Variant& value, const String& text) const {
  double lufs = 0;
  if (!readLeadingNumber(text, lufs)) return false;
  value = lufs;
  return true;
}
