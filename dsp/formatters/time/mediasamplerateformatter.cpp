/*
 * Converts between a rate in Hz and a text in kHz, taking the number of decimals from the last
 * digits of the integer rate.
 */
#include "dsp/formatters/time/mediasamplerateformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaSampleRateFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  // 11025 does not end in 0 and gets three decimals, 22050 does not end in 00 and gets two, 44100
  // gets one.
  const int decimals = n % 10 != 0 ? 3 : (n % 100 != 0 ? 2 : 1);
  const float hz = roundHalfAway(readFloat(value));
  printFormatted(text, "%.*f kHz", decimals, static_cast<double>(hz * 0.001f));
  return true;
}

bool MediaSampleRateFormatter::scan(Variant& value, const String& text) const {
  double rate = 0;
  if (!readLeadingNumber(text, rate)) return false;
  if (text.contains(String("k"), false)) rate *= 1000.0;
  value = rate;
  return true;
}
