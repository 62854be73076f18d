/*
 * Keeps a 32-bit integer inside limits that are held in the shape of the base class. Values are
 * converted and clamped by constrain, and applyValue then receives the comparison and the store. A
 * new limit is written through setBounds first, after which a value left outside is clamped again
 * by way of setValue without update. Spans are computed in 64 bits, because the distance between
 * two 32-bit limits may not fit in 32.
 */
#include "params/parameters/intparam.h"

#include <cmath>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/paramsmath.h"

DEFINE_CLASS(IntParam, Parameter, "IntParam",
             .classUID = UID(0x3EE3EB3D, 0x4A73, 0x4D7D, 0x90, 0x04, 0xFC, 0xFB, 0xE8, 0x19, 0x06, 0x9F));

IntParam::IntParam(int32_t min, int32_t max, const CString& name)
    : Parameter(shapeFields(name, min, max, min, 0)), value_(min) {}

Variant& IntParam::getValue(Variant& out) const {
  out = static_cast<int64_t>(value_);
  return out;
}

void IntParam::setValue(const Variant& value, bool update) {
  if (isNonFinite(value)) return;
  changeFlags(ParamFlags::kValueCleared, false);
  Variant constrained;
  int32_t v = static_cast<int32_t>(constrain(constrained, value).asInt64());
  applyValue(v != value_, update, [&] { value_ = v; });
}

void IntParam::getMin(Variant& out) const { out = static_cast<int64_t>(min()); }
void IntParam::getMax(Variant& out) const { out = static_cast<int64_t>(max()); }

void IntParam::setMin(const Variant& value) {
  if (isNonFinite(value)) return;
  int32_t v = toInt32(value);
  if (v == min()) return;
  if (!setBounds(v, max())) return;
  if (value_ < v) {
    Variant current;
    // Passing the current value back lets constrain raise it to the new minimum: a value of 3
    // under a minimum of 5 becomes 5.
    setValue(getValue(current), false);
  } else {
    signalChanged();
  }
}

void IntParam::setMax(const Variant& value) {
  if (isNonFinite(value)) return;
  int32_t v = toInt32(value);
  if (v == max()) return;
  if (!setBounds(min(), v)) return;
  if (v < value_)
    setValue(Variant(static_cast<int64_t>(v)), false);
  else
    signalChanged();
}

void IntParam::getDefault(Variant& out) const { out = static_cast<int64_t>(static_cast<int32_t>(shape().def)); }

void IntParam::setDefault(const Variant& value) {
  if (isNonFinite(value)) return;
  const int32_t v = toInt32(value);
  reshape([&](ParamShape::Fields& f) { f.def = v; });
}

Variant& IntParam::constrain(Variant& out, const Variant& value) const {
  int32_t v = toInt32(value);
  if (v > max()) v = max();
  if (v < min()) v = min();
  out = static_cast<int64_t>(v);
  return out;
}

int32_t IntParam::getStepCount() const {
  int64_t span = static_cast<int64_t>(max()) - min();
  if (span <= 0) return 1;
  // The widest range, from -2147483648 to 2147483647, has a span of 4294967295 and is answered as
  // INT32_MAX.
  return span > INT32_MAX ? INT32_MAX : static_cast<int32_t>(span);
}

float IntParam::toNormalized(const Variant& value) const {
  int64_t span = static_cast<int64_t>(max()) - min();
  if (span == 0) return 0.f;
  // The offset is not clamped, so a value outside the range gives a result outside 0..1: in 0..10,
  // 20 gives 2.
  int64_t offset = static_cast<int64_t>(toInt32(value)) - min();
  return static_cast<float>(offset) / static_cast<float>(span);
}

Variant& IntParam::fromNormalized(Variant& out, float x) const {
  float span = static_cast<float>(static_cast<int64_t>(max()) - min());
  // Adding one half before truncating rounds to the nearest step: in 0..10, 0.26 gives 3.1 and so
  // 3.
  float steps = std::trunc(span * x + 0.5f);
  // Far outside 0..1 the product leaves the integer range: saturate rather
  // than convert out of range.
  if (!(steps > -9.0e18f)) steps = -9.0e18f;
  // A NaN was already caught by the negated test above. The bound stays under the 64-bit limit of
  // about 9.22e18, which leaves room for adding the minimum.
  if (steps > 9.0e18f) steps = 9.0e18f;
  out = static_cast<int64_t>(min()) + static_cast<int64_t>(steps);
  return out;
}

void IntParam::fromString(const String& text, bool update) {
  if (getFormatter()) {
    Parameter::fromString(text, update);
    return;
  }
  int64_t v = 0;
  // A parsed number still goes through setValue, so it is clamped like any other.
  if (text.getIntValue(v)) setValue(Variant(v), update);
}
