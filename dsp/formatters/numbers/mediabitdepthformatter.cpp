/*
 * Prints the value as an integer with a fixed unit, without any fraction.
 */
#include "dsp/formatters/numbers/mediabitdepthformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaBitDepthFormatter::print(String& text, const Variant& value) const {
  printFormatted(text, "%d bit", static_cast<int>(readInteger(value)));
  return true;
}
