#include "params/parameters/intparam.h"

#include <cmath>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/paramsmath.h"

DEFINE_CLASS(IntParam, Parameter, "IntParam",
             .classUID = UID(0x3EE3EB3D, 0x4A73, 0x4D7D, 0x90, 0x04, 0xFC, 0xFB, 0xE8, 0x19, 0x06, 0x9F));

IntParam::IntParam(int32_t min, int32_t max, const CString& name)
    : Parameter(name), min_(min), max_(max), value_(min), default_(min) {}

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

void IntParam::getMin(Variant& out) const { out = static_cast<int64_t>(min_); }
void IntParam::getMax(Variant& out) const { out = static_cast<int64_t>(max_); }

void IntParam::setMin(const Variant& value) {
  if (isNonFinite(value)) return;
  int32_t v = toInt32(value);
  if (v == min_) return;
  min_ = v;
  if (value_ < v) {
    Variant current;
    setValue(getValue(current), false);
  } else {
    signalChanged();
  }
}

void IntParam::setMax(const Variant& value) {
  if (isNonFinite(value)) return;
  int32_t v = toInt32(value);
  if (v == max_) return;
  max_ = v;
  if (v < value_)
    setValue(Variant(static_cast<int64_t>(v)), false);
  else
    signalChanged();
}

void IntParam::getDefault(Variant& out) const { out = static_cast<int64_t>(default_); }

void IntParam::setDefault(const Variant& value) {
  if (isNonFinite(value)) return;
  default_ = toInt32(value);
}

Variant& IntParam::constrain(Variant& out, const Variant& value) const {
  int32_t v = toInt32(value);
  if (v > max_) v = max_;
  if (v < min_) v = min_;
  out = static_cast<int64_t>(v);
  return out;
}

int32_t IntParam::getStepCount() const {
  int64_t span = static_cast<int64_t>(max_) - min_;
  if (span <= 0) return 1;
  return span > INT32_MAX ? INT32_MAX : static_cast<int32_t>(span);
}

float IntParam::toNormalized(const Variant& value) const {
  int64_t span = static_cast<int64_t>(max_) - min_;
  if (span == 0) return 0.f;
  int64_t offset = static_cast<int64_t>(toInt32(value)) - min_;
  return static_cast<float>(offset) / static_cast<float>(span);
}

Variant& IntParam::fromNormalized(Variant& out, float x) const {
  float span = static_cast<float>(static_cast<int64_t>(max_) - min_);
  float steps = std::trunc(span * x + 0.5f);
  // Far outside 0..1 the product leaves the integer range: saturate rather
  // than convert out of range.
  if (!(steps > -9.0e18f)) steps = -9.0e18f;
  if (steps > 9.0e18f) steps = 9.0e18f;
  out = static_cast<int64_t>(min_) + static_cast<int64_t>(steps);
  return out;
}

void IntParam::fromString(const String& text, bool update) {
  if (getFormatter()) {
    Parameter::fromString(text, update);
    return;
  }
  int64_t v = 0;
  if (text.getIntValue(v)) setValue(Variant(v), update);
}
