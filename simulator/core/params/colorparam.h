#pragma once

#include "simulator/core/params/parameter.h"

namespace Core::Portable {

// A 32-bit colour parameter (row type 6), starting at 0. Cast accepts 'CPar'
// and 'Para'. Its value as a float is the colour as an unsigned number; it
// has no range, no steps and no text.
class ColorParam : public Parameter {
 public:
  explicit ColorParam(const ParamDescriptor* row);

  void* cast(TypeId type) override;

  float getMin() const override;
  float getMax() const override;
  float getDefault() const override;
  // The colour converted to a float, as an unsigned number.
  float getValue() const override;
  int getStepCount() const override;
  void setMin(float value) override;
  void setMax(float value) override;
  void setDefault(float value) override;
  // Stores the float converted to an unsigned 32-bit colour. Values that
  // are not finite or do not fit (below -2^31 or from 2^32 on) are
  // refused; negative ones wrap as their 32-bit two's complement.
  void setValue(float value, bool edit) override;
  // Colour 0.
  void reset(bool edit) override;
  float getNormalized() const override;
  void setNormalized(float value, bool edit) override;
  void increment(int count) override;
  void decrement(int count) override;
  // Leaves the buffer untouched.
  void getString(char* buffer, int size) const override;
  // Ignores the text.
  void setString(const char* text, bool edit) override;

  uint32_t getColor() const { return color; }
  // Sets the colour directly; notifies on a change like every setter.
  void setColor(uint32_t value, bool edit);

 protected:
  uint32_t color = 0;
};

}  // namespace Core::Portable
