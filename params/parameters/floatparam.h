#pragma once

#include "params/parameters/parameter.h"

/// A double in [min, max] with a step count (every gain, frequency and level
/// of the DSP blocks). Every stored value is exactly representable as a
/// float; values are clamped, non-finite ones refused.
class FloatParam : public Parameter {
  DECLARE_CLASS(FloatParam, Parameter)
 public:
  /// Range 0..100, value and default 0, 100 steps, empty name (the factory).
  FloatParam() : FloatParam(0.0, 100.0) {}
  /// Value and default = min, 100 steps; min above max is not corrected.
  FloatParam(double min, double max, const CString& name = CString());

  int32_t getType() const override { return ParamType::kFloat; }
  Variant& getValue(Variant& out) const override;
  /// Stores constrain(value) when it differs (exact comparison); the final
  /// update calls the controller's paramChanged directly.
  void setValue(const Variant& value, bool update) override;
  void getMin(Variant& out) const override;
  void getMax(Variant& out) const override;
  /// A changed minimum above the value re-clamps it; "changed" is signalled
  /// (when the value stays, only with kSignalAlways); the controller is not
  /// called.
  void setMin(const Variant& value) override;
  /// The mirror of setMin.
  void setMax(const Variant& value) override;
  void getDefault(Variant& out) const override;
  void setDefault(const Variant& value) override;
  /// The value as a double, narrowed to float and widened, clamped to the
  /// range (min wins over an inverted range; NaN gives min).
  Variant& constrain(Variant& out, const Variant& value) const override;
  int32_t getStepCount() const override { return shape().steps; }
  /// False for 0 (nothing changes); any other count is stored.
  bool setStepCount(int32_t count) override;
  /// One step of the display position (curve, bipolar and reversed
  /// applied), snapped to the grid of getStepCount steps, with update.
  void increment() override { step(1); }
  void decrement() override { step(-1); }
  float toNormalized(const Variant& value) const override;
  Variant& fromNormalized(Variant& out, float x) const override;
  /// With a formatter as Parameter; else a double with two decimals.
  void valueToString(String& out, const Variant& value) const override;
  /// With a formatter as Parameter; else a floating-point number (other text
  /// changes nothing).
  void fromString(const String& text, bool update) override;

  double getDoubleValue() const { return value_; }

 private:
  void step(int direction);
  /// Re-clamps the value after a range change.
  void reclamp();

  double min() const { return shape().min; }
  double max() const { return shape().max; }

  double value_;
};
