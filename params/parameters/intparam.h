#pragma once

#include "params/parameters/parameter.h"

/// A 32-bit integer in [min, max] (also the base of the list and scroll
/// parameters). Values are clamped (min wins over an inverted range);
/// doubles are truncated toward zero, other kinds count as 0, non-finite
/// doubles are refused.
class IntParam : public Parameter {
  DECLARE_CLASS(IntParam, Parameter)
 public:
  /// Range 0..100, value and default 0, empty name (the class factory).
  IntParam() : IntParam(0, 100) {}
  /// Value and default = min; min above max is not corrected.
  IntParam(int32_t min, int32_t max, const CString& name = CString());

  int32_t getType() const override { return ParamType::kInteger; }
  Variant& getValue(Variant& out) const override;
  void setValue(const Variant& value, bool update) override;
  void getMin(Variant& out) const override;
  void getMax(Variant& out) const override;
  /// A changed minimum re-clamps the value (signalling "changed", without
  /// calling the controller) or just signals "changed".
  void setMin(const Variant& value) override;
  /// The mirror of setMin.
  void setMax(const Variant& value) override;
  void getDefault(Variant& out) const override;
  void setDefault(const Variant& value) override;
  Variant& constrain(Variant& out, const Variant& value) const override;
  /// max - min, or 1 when that is 0 or less.
  int32_t getStepCount() const override;
  /// (v - min) / (max - min) in single precision; 0 for an empty range.
  float toNormalized(const Variant& value) const override;
  /// min + trunc((max - min) * x + 0.5) in single precision.
  Variant& fromNormalized(Variant& out, float x) const override;
  /// With a formatter as Parameter; else a decimal integer (other text
  /// changes nothing).
  void fromString(const String& text, bool update) override;

  int32_t getIntValue() const { return value_; }

 protected:
  int32_t min() const { return static_cast<int32_t>(shape().min); }
  int32_t max() const { return static_cast<int32_t>(shape().max); }
  /// Takes the shape with min and max; false, nothing changed, when memory
  /// runs out.
  bool setBounds(int32_t min, int32_t max) {
    return reshape([&](ParamShape::Fields& f) {
      f.min = min;
      f.max = max;
    });
  }

  int32_t value_;
};
