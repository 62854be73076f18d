/*
 * Prints numbers below 128, negative ones included, behind a fixed prefix, and clears the text for
 * the rest while still returning true.
 */
#include "dsp/formatters/midi/mediamidicontrollernumberformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaMidiControllerNumberFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  if (n < 128)
    printFormatted(text, "CC %d", static_cast<int>(n));
  else
    text = String();
  return true;
}
