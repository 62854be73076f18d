/*
 * Leaves printing and scanning to the percent formatter it extends and adds the second interface,
 * through which a played note hands over its velocity unscaled.
 */
#include "dsp/formatters/music/mediamusicvelocityformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

tresult MediaMusicVelocityFormatter::queryInterface(const UID& iid, void** out) {
  if (iid == INoteValueSource::iid) {
    retain();
    *out = static_cast<INoteValueSource*>(this);
    return kResultOk;
  }
  return SystemPercentFormatter::queryInterface(iid, out);
}

bool MediaMusicVelocityFormatter::makeValue(Variant& value, int32_t, float velocity) const {
  value = static_cast<double>(velocity);
  return true;
}
