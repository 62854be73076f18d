/*
 * Shifts between channels stored from 0 and shown from 1; scan strips an optional prefix before it
 * reads the number.
 */
#include "dsp/formatters/midi/mediamidichannelformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "dsp/formatters/mediatexts.h"

bool MediaMidiChannelFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  // The number is widened to 64 bits before 1 is added, so the largest 32-bit value does not
  // overflow.
  if (n < 0)
    text = MediaTexts::off();
  else
    printFormatted(text, "CH %lld", static_cast<long long>(n) + 1);
  return true;
}

bool MediaMidiChannelFormatter::scan(Variant& value, const String& text) const {
  MutableString number(text);
  number.trimWhitespace();
  // The printed form reads back: its "CH " is not part of the number.
  if (number.subString(0, 2).compare(String("ch"), kStringIgnoreCase) == 0) {
    number.remove(0, 2);
    number.trimWhitespace();
  }
  Variant read;
  if (number.scanFormat(String("%(1)"), &read, 1) < 1) return false;
  // Stays -1 unless a number above 0 is read: "CH 10" loses its prefix, reads 10 and is stored as
  // 9, while "0" gives -1.
  int32_t channel = -1;
  if (text.charAt(0) != u'o') {
    const int32_t n = readInteger(read);
    if (n > 0) channel = n - 1;
  }
  value = channel;
  return true;
}
