/*
 * Shifts between pads stored from 0 and shown from 1. The words around the number depend on the
 * translation, so scan skips them and reads only the digits.
 */
#include "dsp/formatters/music/mediamusicpadformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "dsp/formatters/mediatexts.h"

bool MediaMusicPadFormatter::print(String& text, const Variant& value) const {
  text = String();
  text.appendFormatArg(MediaTexts::padFormat(), Variant(static_cast<int64_t>(readInteger(value)) + 1));
  return true;
}

bool MediaMusicPadFormatter::scan(Variant& value, const String& text) const {
  MutableString lower(text);
  lower.trimWhitespace();
  lower.toLowercase();
  char buffer[128];
  if (!toAscii(lower, buffer, sizeof buffer)) return false;
  // Skipping to the first digit also passes over a minus: "pad -3" reads 3 and gives index 2.
  const char* digit = buffer;
  while (*digit && (*digit < '0' || *digit > '9')) digit++;
  int64_t number = 0;
  if (!readLeadingInteger(digit, number) || number < 1 || number > 128) return false;
  value = static_cast<int32_t>(number - 1);
  return true;
}
