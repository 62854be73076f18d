/*
 * Prints a label near a labelled end of the value's range and otherwise hands over to the base
 * formatter, which also does all scanning.
 */
#include "base/formatters/rangeformatter.h"

#include <cstring>

namespace Core {

namespace {

void copyLabel(char (&out)[RangeFormatter::kMaxLabel + 1], const char* text) {
  out[0] = 0;
  if (!text) return;
  size_t n = std::strlen(text);
  if (n > static_cast<size_t>(RangeFormatter::kMaxLabel)) n = RangeFormatter::kMaxLabel;
  std::memcpy(out, text, n);
  out[n] = 0;
}

}  // namespace

// The name is set in the body because the Formatter part is built before specifier exists.
RangeFormatter::RangeFormatter(const char* specText, const Formatter* base, const char* minLabel, const char* maxLabel)
    : Formatter(""), specifier(specText ? specText : ""), base(base) {
  // Formatters are neither copied nor moved, so the name stays valid.
  setName(specifier.c_str());
  copyLabel(minText, minLabel);
  copyLabel(maxText, maxLabel);
}

void RangeFormatter::print(FormatterData& data) const {
  if (data.range) {
    // The minimum goes first, so it wins where both ends are within tolerance: range 0 to 0.01
    // with value 0.005 prints minText.
    if (minText[0] && data.value <= data.range[0] + kTolerance) {
      copyOut(data, minText);
      return;
    }
    if (maxText[0] && data.value >= data.range[1] - kTolerance) {
      copyOut(data, maxText);
      return;
    }
  }
  if (base)
    base->print(data);
  else
    copyOut(data, "");
}

bool RangeFormatter::scan(FormatterData& data) const { return base ? base->scan(data) : false; }

}  // namespace Core
