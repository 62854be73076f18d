/*
 * Shows the distance from the centre as a whole number with its side; the text is for display
 * only.
 */
#include "params/formatters/panformatter.h"

#include <cmath>

#include "base/formatters/cstringbuffer.h"

void PanFormatter::print(Core::FormatterData& data) const {
  Core::CStringBuffer<128> text;
  const float v = data.value;
  if (mode_ == 1 && v <= 0.f) {
    text.append("< L >");
  } else if (mode_ == 1 && v >= 1.f) {
    text.append("< R >");
  } else {
    const float f = mode_ == 1 ? 200.f : 100.f;
    // Adding 0.5 before truncating rounds to nearest: 0.25 gives 25 in mode 0 and 50 in mode 1.
    const int n = truncateToInt(std::fabs(v - 0.5f) * f + 0.5f);
    if (n == 0)
      text.append("< C >");
    else
      text.appendFormat(v < 0.5f ? "L %d" : "R %d", n);
  }
  copyOut(data, text);
}

bool PanFormatter::scan(Core::FormatterData&) const { return false; }
