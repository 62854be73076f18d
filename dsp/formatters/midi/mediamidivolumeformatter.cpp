/*
 * Prints the integer as it stands, except for 128, which takes the shared translated text; no
 * other value is range-checked.
 */
#include "dsp/formatters/midi/mediamidivolumeformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "dsp/formatters/mediatexts.h"

bool MediaMidiVolumeFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  if (n == 128) {
    text = MediaTexts::off();
  } else {
    text = String();
    text.appendInt(n);
  }
  return true;
}
