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
