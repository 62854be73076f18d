#include "base/formatters/onoff.h"

#include <cstring>

namespace Korvalis {
namespace ZEL {
namespace Format {

namespace {

// Letter case is ignored for ASCII only, independently of the process locale.
bool equalsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; a++, b++) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

}  // namespace

void OnOff::print(Core::FormatterData& data) const { copyOut(data, data.value == 0.f ? offText : onText); }

bool OnOff::scan(Core::FormatterData& data) const {
  const char* text = data.text;
  if (!text) return false;
  if (equalsIgnoringCase(text, onText) || std::strcmp(text, "1") == 0) {
    data.value = 1.f;
    return true;
  }
  if (equalsIgnoringCase(text, offText) || std::strcmp(text, "0") == 0) {
    data.value = 0.f;
    return true;
  }
  return false;
}

}  // namespace Format
}  // namespace ZEL
}  // namespace Korvalis
