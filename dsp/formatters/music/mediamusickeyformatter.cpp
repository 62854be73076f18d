/*
 * Prints the note number modulo 12 as a name, so 61 and 73 both read "C#".
 */
#include "dsp/formatters/music/mediamusickeyformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaMusicKeyFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  text = String(n < 0 ? " - " : kNoteNames[n % 12]);
  return true;
}
