/*
 * Output and conversion helpers shared by the formatters, and the default scan, which refuses
 * every text.
 */
#include "base/formatters/formatter.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace Core {

bool Formatter::scan(FormatterData&) const { return false; }

void Formatter::copyOut(FormatterData& data, const char* text) noexcept {
  if (!data.text || data.textSize <= 0) return;
  size_t n = text ? std::strlen(text) : 0;
  size_t room = static_cast<size_t>(data.textSize - 1);
  // With textSize 4 and the text "12345", room is 3 and the buffer gets "123" and the NUL.
  if (n > room) n = room;
  if (n) std::memmove(data.text, text, n);
  data.text[n] = 0;
}

int Formatter::truncateToInt(double value) noexcept {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace Core
