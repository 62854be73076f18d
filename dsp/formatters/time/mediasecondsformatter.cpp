/*
 * Picks unit and precision through a chain of rising thresholds, in which each branch relies on
 * the earlier ones having failed; scan takes the number and scales it if the text names
 * milliseconds.
 */
#include "dsp/formatters/time/mediasecondsformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaSecondsFormatter::print(String& text, const Variant& value) const {
  const float s = readFloat(value);
  const double ms = static_cast<double>(s * 1000.f);
  // Zero is tested first, as the next branch would take it along with the negative values.
  if (s == 0.f)
    text = String("0 s");
  else if (s < 0.00001f)
    printFormatted(text, "%f ms", ms);
  else if (s < 0.01f)
    printFormatted(text, "%1.2f ms", ms);
  else if (s < 0.1f)
    printFormatted(text, "%2.1f ms", ms);
  else if (s < 1.f)
    printFormatted(text, "%3.0f ms", ms);
  else if (s < 10.f)
    printFormatted(text, "%1.3f s", static_cast<double>(s));
  else if (static_cast<double>(s) < 100.0)
    printFormatted(text, "%2.2f s", static_cast<double>(s));
  else
    printFormatted(text, "%.1f s", static_cast<double>(s));
  return true;
}

bool MediaSecondsFormatter::scan(Variant& value, const String& text) const {
  double seconds = 0;
  if (!readLeadingNumber(text, seconds)) return false;
  // "250 ms" gives 250 * 0.001 = 0.25 seconds.
  if (text.contains(String("ms"))) seconds *= 0.001;
  value = seconds;
  return true;
}
