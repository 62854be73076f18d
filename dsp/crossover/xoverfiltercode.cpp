/*
 * Searches a text for known names and packs what it finds into one integer, one byte per property.
 * A text that names nothing gives 0, which is also the code of a 6 dB Butterworth low-pass.
 */
#include "dsp/crossover/xoverfiltercode.h"

#include "core/text/string.h"

namespace {

const XOverFilterCode::NameValue kFamilies[] = {{"Butterworth", 0}, {"Bessel", 1}, {"Linkwitz-Riley", 2}};
const XOverFilterCode::NameValue kDirections[] = {{"HighPass", 1}, {"LowPass", 0}};
const XOverFilterCode::NameValue kSlopes[] = {{"6", 0}, {"12", 1}, {"18", 2}, {"24", 3}};

template <int32_t N>
int32_t match(const String& text, const XOverFilterCode::NameValue (&table)[N]) {
  return XOverFilterCode::matchNameTable(text, table, N);
}

}  // namespace

int32_t XOverFilterCode::matchNameTable(const String& text, const NameValue* table, int32_t count) {
  int32_t result = 0;
  for (int32_t i = 0; table && i < count; ++i)
    if (text.contains(String(table[i].name))) result |= table[i].value;
  return result;
}

int32_t XOverFilterCode::parse(const String& text) {
  // "Bessel 18 dBHighPass" gives 1 | 1 << 8 | 2 << 16 = 0x20101.
  return match(text, kFamilies) | match(text, kDirections) << 8 | match(text, kSlopes) << 16;
}
