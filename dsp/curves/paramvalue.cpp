/*
 * Reads parameter values through a local Variant, checking for null and for a numeric kind before
 * converting.
 */
#include "dsp/curves/paramvalue.h"

#include <cmath>

#include "core/values/variant.h"
#include "params/parameters/iparameter.h"

float ParamValue::readFloat(IParameter* p, float fallback) {
  if (!p) return fallback;
  Variant v;
  if (!p->getValue(v).isNumeric()) return 0.0f;
  const float value = v.asFloat();
  // The fallback replaces only NaN and infinity here; a value that is not numeric has already
  // returned 0.
  return std::isfinite(value) ? value : fallback;
}

int32_t ParamValue::readInt(IParameter* p) {
  if (!p) return 0;
  Variant v;
  return p->getValue(v).isNumeric() ? v.asInt() : 0;
}

bool ParamValue::isOn(IParameter* p) {
  if (!p) return false;
  Variant v;
  return p->getValue(v).isNumeric() && v.asBool();
}

bool ParamValue::isWritable(IParameter* p) { return p && p->isEnabled() && !p->hasFlag(ParamFlags::kReadOnly); }
