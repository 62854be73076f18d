/*
 * Prints in two steps, first building the format from the digit count, then applying it; scanning
 * borrows a shared IntFormatter.
 */
#include "params/formatters/countformatter.h"

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/intformatter.h"

void CountFormatter::print(Core::FormatterData& data) const {
  Core::CStringBuffer<32> format;
  // Four digits give "%04d"; a minus sign counts towards the width, so -7 prints "-007".
  format.appendFormat("%%0%dd", digits_);
  Core::CStringBuffer<32> text;
  text.appendFormat(format.str(), truncateToInt(data.value));
  copyOut(data, text);
}

bool CountFormatter::scan(Core::FormatterData& data) const {
  // The integer reading of the core "int" formatter.
  static const Core::IntFormatter reader("int");
  return reader.scan(data);
}
