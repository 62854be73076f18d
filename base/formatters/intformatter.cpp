#include "base/formatters/intformatter.h"

#include <cerrno>
#include <cstdlib>

#include "base/formatters/cstringbuffer.h"

namespace Core {

void IntFormatter::print(FormatterData& data) const {
  CStringBuffer<128> text;
  int n = truncateToInt(data.value);
  if (unit)
    text.appendFormat("%d %s", n, unit);
  else
    text.appendFormat("%d", n);
  copyOut(data, text);
}

bool IntFormatter::scan(FormatterData& data) const {
  if (!data.text) return false;
  char* end = nullptr;
  // strtoll, not scanf: it saturates instead of overflowing on long digit runs.
  long long n = std::strtoll(data.text, &end, 10);
  if (end == data.text) return false;
  data.value = static_cast<float>(n);
  return true;
}

}  // namespace Core
