/*
 * Gives 1 and 2 a translated word and other counts a number; scan tries the words first and then a
 * leading number, so both printed forms can be read back.
 */
#include "dsp/formatters/numbers/mediachannelsformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "dsp/formatters/mediatexts.h"

bool MediaChannelsFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  if (n == 1)
    text = MediaTexts::mono();
  else if (n == 2)
    text = MediaTexts::stereo();
  else
    printFormatted(text, "%dch", static_cast<int>(n));
  return true;
}

bool MediaChannelsFormatter::scan(Variant& value, const String& text) const {
  if (text.compare(MediaTexts::mono(), kStringIgnoreCase) == 0) {
    // Stored as int64_t, the type the numeric path below yields too.
    value = int64_t{1};
    return true;
  }
  if (text.compare(MediaTexts::stereo(), kStringIgnoreCase) == 0) {
    value = int64_t{2};
    return true;
  }
  int64_t n = 0;
  if (!readLeadingInteger(text, n)) return false;
  value = n;
  return true;
}
