/*
 * Shows a velocity in MIDI steps and reads steps back, and offers a second interface that makes a
 * value from a played note.
 */
#include "dsp/formatters/music/mediamusicmidivelocityformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/paramsmath.h"

namespace {
constexpr float kStep = 0.007874016f;  // 1 / 127
}  // namespace

tresult MediaMusicMidiVelocityFormatter::queryInterface(const UID& iid, void** out) {
  if (iid == INoteValueSource::iid) {
    // The caller owns the reference taken here and must release it.
    retain();
    *out = static_cast<INoteValueSource*>(this);
    return kResultOk;
  }
  return MediaFormatter::queryInterface(iid, out);
}

bool MediaMusicMidiVelocityFormatter::print(String& text, const Variant& value) const {
  text = String();
  // No 0.5 is added, so the step is cut, not rounded: 0.5 gives 63.5 and prints "63".
  text.appendInt(ParamsMath::truncateToInt32(static_cast<double>(readFloat(value) * 127.f)));
  return true;
}

bool MediaMusicMidiVelocityFormatter::scan(Variant& value, const String& text) const {
  int64_t steps = 0;
  if (!readLeadingInteger(text, steps)) return false;
  // The steps are not clamped, so "254" gives about 2.
  value = static_cast<double>(static_cast<float>(steps) * kStep);
  return true;
}

bool MediaMusicMidiVelocityFormatter::makeValue(Variant& value, int32_t, float velocity) const {
  value = static_cast<double>(velocity * kStep);
  return true;
}
