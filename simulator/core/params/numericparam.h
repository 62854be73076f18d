#pragma once

#include <memory>

#include "simulator/core/params/parameter.h"

namespace Core {
class Interpolator;
}

namespace Core::Portable {

// A toggle, integer or float parameter (row types 0, 1 and 3). Cast accepts
// 'NPar' and 'Para'.
//
// Owns its curve: an interpolator created from the row's curve name and set
// up with (minimum, maximum, curve mid), or none when the name is empty or
// not registered, in which case it normalises linearly. Without a unit
// formatter a toggle reads "On"/"Off", an integer "%d", a float "%.02f".
class NumericParam : public Parameter {
 public:
  // The value starts at the row's default.
  explicit NumericParam(const ParamDescriptor* row);
  ~NumericParam() override;

  void* cast(TypeId type) override;

  bool isNumeric() const override;
  float getMin() const override;
  float getMax() const override;
  float getDefault() const override;
  float getValue() const override;
  int getStepCount() const override;
  void setMin(float value) override;
  void setMax(float value) override;
  void setDefault(float value) override;
  void setValue(float value, bool edit) override;
  void reset(bool edit) override;
  float getNormalized() const override;
  void setNormalized(float value, bool edit) override;
  void increment(int count) override;
  void decrement(int count) override;
  void getString(char* buffer, int size) const override;
  // Only with a unit formatter; its reading goes to setValue.
  void setString(const char* text, bool edit) override;

  // The curve, or null. Lent.
  Core::Interpolator* getCurve() const { return curve.get(); }

 protected:
  // The value `value` would become: clamped to the range (either way round)
  // and rounded by type. Not finite in, not finite out.
  float constrain(float value) const;
  // Position to value, through the curve or linearly.
  float valueAt(float normalized) const;
  // Value to position, through the curve or linearly.
  float normalize(float value) const;
  // Formats with the unit formatter into `buffer`; false without one.
  [[nodiscard]] bool formatUnit(char* buffer, int size) const;
  // Reads `text` with the unit formatter; false without one or when the
  // text is not understood.
  [[nodiscard]] bool scanUnit(const char* text, float& result) const;
  // Steps in normalised space (floats): `direction` is +1 or -1.
  void stepNormalized(int count, int direction);

  float value = 0.f;
  std::unique_ptr<Core::Interpolator> curve;
};

}  // namespace Core::Portable
