/*
 * Converts between a linear gain and its dB text, using 20 * log10(g) to print and 10^(db / 20) to
 * scan.
 */
#include "dsp/formatters/levels/mediagainformatter.h"

#include <cmath>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "dsp/formatters/mediatexts.h"

bool MediaGainFormatter::print(String& text, const Variant& value) const {
  const float g = readFloat(value);
  if (!value.isNumeric() || !(g >= 6.31684e-08f)) {
    text = showUnit_ ? MediaTexts::silenceDb() : MediaTexts::minusInfinity();
    return true;
  }
  const float db = 20.f * std::log10(g);
  // Rounds to tenths, half away from zero: a gain of 2 gives 60.206, then 60.706 truncated to 60,
  // shown as "+6.0".
  float tenths = 200.f * std::log10(g);
  tenths = std::trunc(db >= 0.f ? tenths + 0.5f : tenths - 0.5f);
  const float d = tenths * 0.1f;
  // Levels that rounded to nothing, such as 0.04 dB, end here, so neither "+0.0" nor "-0.0" is
  // printed.
  if (d == 0.f)
    text = MediaTexts::zeroDb();
  else
    printFormatted(text, d > 0.f ? "+%.1f%s" : "%.1f%s", static_cast<double>(d), showUnit_ ? " dB" : "");
  return true;
}

bool MediaGainFormatter::scan(Variant& value, const String& text) const {
  double db = 0;
  if (!readLeadingNumber(text, db)) return false;
  const double gain = db < -144.0 ? 0.0 : std::pow(10.0, db * 0.05);
  // "7000" would mean 10^350, which overflows to infinity and is refused before value is written.
  if (!std::isfinite(gain)) return false;
  value = gain;
  return true;
}
