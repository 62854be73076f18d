/*
 * Maps a position around the centre 0.5 to a signed percentage and back.
 */
#include "dsp/formatters/midi/mediapitchbendvalueformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/paramsmath.h"

bool MediaPitchBendValueFormatter::print(String& text, const Variant& value) const {
  const double bend = (readNumber(value) - 0.5) * 200.0;
  // Only the plus is added by hand, as a negative number brings its own sign.
  text = String(bend > 0 ? "+" : "");
  text.appendFloatValue(bend, 2);
  return true;
}

bool MediaPitchBendValueFormatter::scan(Variant& value, const String& text) const {
  double bend = 0;
  if (!readLeadingNumber(text, bend)) return false;
  // 0.005 is 1 / 200, the inverse of print's factor: "50" gives 0.25 + 0.5 = 0.75.
  value = ParamsMath::clamp01(bend * 0.005 + 0.5);
  return true;
}
