/*
 * Translates band type text into the codes that BiquadSection designs from. Class data names go
 * through an exact table lookup that ends in low shelf, while list entries are matched by the
 * words they contain and give -1 when no type fits, so that the caller can fall back on something
 * else.
 */
#include "dsp/eq/eqbandtype.h"

#include "core/text/string.h"
#include "platform/text/istring.h"

namespace {

struct NamedType {
  const char* name;
  int32_t code;
};

const NamedType kTypes[] = {
    {"LowShelf", EqBandType::kLowShelf}, {"HighShelf", EqBandType::kHighShelf}, {"LowCut", EqBandType::kLowCut},
    {"HighCut", EqBandType::kHighCut},   {"Peaking", EqBandType::kPeaking},     {"Notch", EqBandType::kNotch},
    {"AllPass", EqBandType::kAllPass},   {"BandPass", EqBandType::kBandPass},
};

}  // namespace

int32_t EqBandType::fromName(const String& text) {
  for (const NamedType& type : kTypes)
    if (text.compare(String(type.name), kStringIgnoreCase) == 0) return type.code;
  return kLowShelf;
}

int32_t EqBandType::fromEntry(const String& text) {
  String entry(text);
  entry.toLowercase();
  auto has = [&entry](const char* word) { return entry.contains(String(word)); };
  if (has("shelf")) return has("low") ? kLowShelf : has("hi") ? kHighShelf : -1;
  if (has("notch")) return kNotch;
  // Tested before the plain pass line, where an all pass or band pass, having neither hi nor low,
  // would give -1.
  if (has("all pass") || has("allpass")) return kAllPass;
  if (has("band pass") || has("bandpass")) return kBandPass;
  // A high pass cuts the lows, a low pass the highs.
  if (has("pass")) return has("hi") ? kLowCut : has("low") ? kHighCut : -1;
  if (has("bell") || has("parametric") || has("peak")) return kPeaking;
  return -1;
}
