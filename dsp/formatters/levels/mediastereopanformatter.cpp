/*
 * Maps a pan position from 0 (right) to 1 (left) onto a side letter with a percentage, and parses
 * such text back. Both directions measure the distance from the centre at 0.5, where half the
 * range is 100 percent.
 */
#include "dsp/formatters/levels/mediastereopanformatter.h"

#include <cstring>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "dsp/formatters/mediatexts.h"

bool MediaStereoPanFormatter::print(String& text, const Variant& value) const {
  const float p = readFloat(value);
  // The exact centre is tested first, so the percentage branches see only positions off it: 0.75
  // gives 0.25 * 200 + 0.5 = 50.5, cut to "L50".
  if (p == 0.5f)
    text = MediaTexts::centre();
  else if (p >= 1.f)
    text = MediaTexts::left();
  else if (p > 0.5f)
    printFormatted(text, "L%d", static_cast<int>((p - 0.5f) * 200.f + 0.5f));
  else if (p > 0.f)
    printFormatted(text, "R%d", static_cast<int>((0.5f - p) * 200.f + 0.5f));
  else
    text = MediaTexts::right();
  return true;
}

bool MediaStereoPanFormatter::scan(Variant& value, const String& text) const {
  char buffer[128];
  if (!toAscii(text, buffer, sizeof buffer)) return false;
  for (char* c = buffer; *c; c++)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  // This runs before the side letter is looked at, so a "C" anywhere in the text wins over an "L"
  // or "R".
  if (std::strchr(buffer, 'C')) {
    value = 0.5;
    return true;
  }
  const char* p = buffer;
  if (const char* open = std::strchr(buffer, '<')) p = open + 1;
  // Catches an empty text as well as one that ends right after "<", before a side letter is read.
  if (!*p) return false;
  const char side = *p++;
  int64_t percent = 0;
  float v;
  if (readLeadingInteger(p, percent)) {
    // Computed as if for the left side: 50 gives 0.75, which "R" then mirrors to 0.25. The clamp
    // comes before the mirroring, so "L300" ends at 1 and "R300" at 0.
    v = static_cast<float>(percent) * 0.005f + 0.5f;
    v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
    if (side == 'R') v = 1.f - v;
  } else {
    v = side == 'R' ? 0.f : 1.f;
  }
  value = static_cast<double>(v);
  return true;
}
