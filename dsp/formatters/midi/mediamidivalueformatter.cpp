/*
 * Scales between 0..1 and MIDI steps, rounding to the nearest step when it prints.
 */
#include "dsp/formatters/midi/mediamidivalueformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/paramsmath.h"

bool MediaMidiValueFormatter::print(String& text, const Variant& value) const {
  text = String();
  // Adding 0.5 before the truncation rounds: 0.5 gives 63.5 + 0.5 = 64.
  text.appendInt(ParamsMath::truncateToInt32(static_cast<double>(readFloat(value) * 127.f + 0.5f)) & 0x7F);
  return true;
}

bool MediaMidiValueFormatter::scan(Variant& value, const String& text) const {
  int64_t steps = 0;
  if (!readLeadingInteger(text, steps)) return false;
  // Input out of range is clamped, not refused: "200" counts as 127.
  steps = steps < 0 ? 0 : (steps > 127 ? 127 : steps);
  value = static_cast<double>(static_cast<float>(steps) * 0.007874016f);
  return true;
}
