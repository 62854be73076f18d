/*
 * Keeps a colour as a 32-bit integer and fits it to the float-based parameter interface. setValue
 * and reset both go through setColor, which stores the colour and notifies only when it differs;
 * the range, step and text operations do nothing or give 0.
 */
#include "simulator/core/params/colorparam.h"

#include <cmath>

namespace Core::Portable {

ColorParam::ColorParam(const ParamDescriptor* descriptor) : Parameter(descriptor) {}

void* ColorParam::cast(TypeId type) {
  if (type == typeId("CPar")) return static_cast<ColorParam*>(this);
  return Parameter::cast(type);
}

float ColorParam::getMin() const { return 0.f; }
float ColorParam::getMax() const { return 0.f; }
float ColorParam::getDefault() const { return 0.f; }
int ColorParam::getStepCount() const { return 0; }
void ColorParam::setMin(float) {}
void ColorParam::setMax(float) {}
void ColorParam::setDefault(float) {}
float ColorParam::getNormalized() const { return 0.f; }
void ColorParam::setNormalized(float, bool) {}
void ColorParam::increment(int) {}
void ColorParam::decrement(int) {}
void ColorParam::getString(char*, int) const {}
void ColorParam::setString(const char*, bool) {}

// A float has 24 significant bits, so colour 16777217 reads as 16777216; getColor gives the exact
// number.
float ColorParam::getValue() const { return float(color); }

void ColorParam::setValue(float value, bool edit) {
  // The float-to-integer conversion is undefined beyond the target's range.
  if (!std::isfinite(value) || value < -2147483648.f || value >= 4294967296.f) return;
  // Going through int64_t gives negative values a defined wrap: -1 becomes 0xFFFFFFFF.
  setColor(uint32_t(int64_t(value)), edit);
}

void ColorParam::reset(bool edit) { setColor(0, edit); }

void ColorParam::setColor(uint32_t value, bool edit) {
  if (value == color) return;
  color = value;
  changed(edit);
}

}  // namespace Core::Portable
