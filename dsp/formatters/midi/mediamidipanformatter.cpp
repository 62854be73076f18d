/*
 * Prints the integer with its own minus sign but no plus, and a letter for zero.
 */
#include "dsp/formatters/midi/mediamidipanformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaMidiPanFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  text = String(n == 0 ? "C" : "");
  if (n != 0) text.appendInt(n);
  return true;
}
