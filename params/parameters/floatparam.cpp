/*
 * Keeps a double inside a range whose limits, default and step count live in the shape of the base
 * class; the value itself is stored here. Assignments pass through constrain before they are
 * compared and stored. A new limit goes into the shape first, and the value is clamped again if it
 * now lies outside. Stepping works on the display position instead of the value, and text
 * conversion is left to the base class when a formatter is set.
 */
#include "params/parameters/floatparam.h"

#include <cmath>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/parameters/paramref.h"
#include "params/paramsmath.h"

DEFINE_CLASS(FloatParam, Parameter, "FloatParam",
             .classUID = UID(0xF548B970, 0xE58B, 0x43DE, 0xA9, 0xFE, 0x12, 0x1D, 0x43, 0x78, 0xBC, 0xC5));

FloatParam::FloatParam(double min, double max, const CString& name)
    : Parameter(shapeFields(name, min, max, min, 100)), value_(min) {}

Variant& FloatParam::getValue(Variant& out) const {
  out = value_;
  return out;
}

void FloatParam::setValue(const Variant& value, bool update) {
  // Refused before the flag is touched, so a non-finite value leaves kValueCleared as it was.
  if (isNonFinite(value)) return;
  changeFlags(ParamFlags::kValueCleared, false);
  Variant constrained;
  double v = constrain(constrained, value).asDouble();
  // The store is passed as a callback, leaving applyValue to decide whether and when it runs.
  applyValue(
      v != value_, update, [&] { value_ = v; }, true);
}

void FloatParam::getMin(Variant& out) const { out = min(); }
void FloatParam::getMax(Variant& out) const { out = max(); }

// Must run after reshape, because constrain reads the new limits. It stores the value directly
// instead of calling setValue, so no update reaches the controller.
void FloatParam::reclamp() {
  changeFlags(ParamFlags::kValueCleared, false);
  Variant constrained;
  double v = constrain(constrained, Variant(value_)).asDouble();
  if (v != value_) {
    value_ = v;
    signalChanged();
  } else if (hasFlag(ParamFlags::kSignalAlways)) {
    // Reached, for example, with an inverted range: with minimum 10 and value 10, a new maximum of
    // 5 clamps to 5 and then back to 10, so the value stays.
    signalChanged();
  }
}

void FloatParam::setMin(const Variant& value) {
  if (isNonFinite(value)) return;
  double v = value.asDouble();
  if (v == min()) return;
  if (!reshape([&](ParamShape::Fields& f) { f.min = v; })) return;
  if (v > value_)
    reclamp();
  else
    signalChanged();
}

void FloatParam::setMax(const Variant& value) {
  if (isNonFinite(value)) return;
  double v = value.asDouble();
  if (v == max()) return;
  if (!reshape([&](ParamShape::Fields& f) { f.max = v; })) return;
  if (v < value_)
    reclamp();
  else
    signalChanged();
}

void FloatParam::getDefault(Variant& out) const { out = shape().def; }

void FloatParam::setDefault(const Variant& value) {
  if (isNonFinite(value)) return;
  const double v = value.asDouble();
  reshape([&](ParamShape::Fields& f) { f.def = v; });
}

Variant& FloatParam::constrain(Variant& out, const Variant& value) const {
  // Narrowing comes before the clamp, so a value that rounds up past the maximum is still brought
  // back to it.
  double v = static_cast<double>(ParamsMath::narrow(value.asDouble()));
  if (std::isnan(v)) {
    v = min();
  } else {
    if (v > max()) v = max();
    if (v < min()) v = min();  // min wins over an inverted range
  }
  out = v;
  return out;
}

bool FloatParam::setStepCount(int32_t count) {
  // Zero is refused because step divides by the count.
  if (count == 0) return false;
  reshape([&](ParamShape::Fields& f) { f.steps = count; });
  return true;
}

float FloatParam::toNormalized(const Variant& value) const {
  const double lo = min();
  double span = max() - lo;
  // An empty range would otherwise divide by zero below.
  if (span == 0) return 0.f;
  double v = ParamsMath::narrow(value.asDouble());
  if (v <= lo) return 0.f;
  return ParamsMath::narrow((v - lo) / span);
}

Variant& FloatParam::fromNormalized(Variant& out, float x) const {
  out = static_cast<double>(x) * (max() - min()) + min();
  return out;
}

// Moves by one grid step and snaps to the grid. With 10 steps and position 0.33, an increment aims
// at 0.43, which rounds to 4 steps and gives 0.4.
void FloatParam::step(int direction) {
  ParamRef ref(this);
  double p = ref.mapNormalized(getNormalized());
  // Already at the end in this direction, so nothing is set and no update is sent.
  if ((direction > 0 && p >= 1.0) || (direction < 0 && p <= 0.0)) return;
  double n = getStepCount();
  double s = 1.0 / n;
  double d = direction * s;
  // A step that the value's rounding swallowed is retried once with twice
  // the distance.
  for (int k = 1; k <= 2; ++k) {
    double t = ParamsMath::clamp01(p + k * d);
    t = std::round(t * n) * s;
    ref.setDisplayNormalized(t, true);
    // The position is read back after the value was stored, so this detects a step lost to
    // rounding or clamping.
    if (ref.mapNormalized(getNormalized()) != p) return;
  }
}

void FloatParam::valueToString(String& out, const Variant& value) const {
  if (getFormatter() || !value.isFloat()) {
    Parameter::valueToString(out, value);
    return;
  }
  out = String();
  out.appendFloatValue(value.asDouble(), 2);
}

void FloatParam::fromString(const String& text, bool update) {
  if (getFormatter()) {
    Parameter::fromString(text, update);
    return;
  }
  double v = 0;
  if (text.getTypedFloatValue(v)) setValue(Variant(v), update);
}
