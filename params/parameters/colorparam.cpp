/*
 * Keeps one 32-bit colour and sends writes by value, text or palette step through setColor, which
 * ignores an equal colour, stores a new one, signals it and optionally calls the controller. The
 * palette sits in an ObjectHolder and is asked for IColorStepper at each step, so it may be
 * swapped at any time.
 */
#include "params/parameters/colorparam.h"

#include <cmath>

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "platform/gui/colortext.h"
#include "platform/gui/icolorstepper.h"
#include "platform/gui/ipalette.h"

DEFINE_CLASS(ColorParam, Parameter, "ColorParam",
             .classUID = UID(0x8167AE15, 0x0651, 0x489A, 0x89, 0x84, 0xCB, 0x24, 0x2A, 0x1E, 0xA9, 0x8D));

ColorParam::ColorParam(const CString& name) : Parameter(name) {}

ColorParam::ColorParam(const ColorParam& other) : Parameter(other), IColorParam(), color_(other.color_) {
  palette_.setObject(other.palette_.getObject());
}

tresult ColorParam::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IColorParam>(this, iid, out) || provideInterface<IObjectHolder>(&palette_, iid, out))
    return kResultOk;
  return Parameter::queryInterface(iid, out);
}

Variant& ColorParam::getValue(Variant& out) const {
  // The inner cast gives the signed form: opaque black 0xFF000000 reads as -16777216, not
  // 4278190080.
  out = static_cast<int64_t>(static_cast<int32_t>(color_));
  return out;
}

void ColorParam::setValue(const Variant& value, bool update) {
  // Tested first, so a non-finite value leaves both the colour and kValueCleared as they were.
  if (isNonFinite(value)) return;
  changeFlags(ParamFlags::kValueCleared, false);
  setColor(static_cast<uint32_t>(toInt32(value)), update);
}

void ColorParam::setColor(const uint32_t& color, bool update) {
  if (color == color_) return;
  color_ = color;
  signalChanged();
  if (update) callController();
}

bool ColorParam::canIncrement() const { return queryReference<IColorStepper>(palette_.getObject()) != nullptr; }

void ColorParam::increment() {
  auto stepper = queryReference<IColorStepper>(palette_.getObject());
  if (stepper) setColor(stepper->getNextColor(color_), true);
}

void ColorParam::decrement() {
  auto stepper = queryReference<IColorStepper>(palette_.getObject());
  if (stepper) setColor(stepper->getPreviousColor(color_), true);
}

float ColorParam::toNormalized(const Variant& value) const {
  // Red is the lowest byte and blue weighs most. White gives 16777215 / 16777216, just under 1.
  const uint32_t rgb = static_cast<uint32_t>(toInt32(value)) & 0xFFFFFFu;
  return static_cast<float>(rgb) * (1.f / 16777216.f);
}

Variant& ColorParam::fromNormalized(Variant& out, float x) const {
  const float scaled = x * 16777215.0f;
  // A negative, NaN or huge position would make the unsigned conversion
  // undefined; those ends clamp.
  uint32_t bits = 0;
  // As a float this literal rounds to 2^32, so anything below it fits the conversion. NaN fails
  // both tests and leaves 0. Example: x = 0.5 gives 8388607.5, cut to 0x7FFFFF: red and green
  // 0xFF, blue 0x7F.
  if (scaled >= 4294967295.f)
    bits = 0xFFFFFFFFu;
  else if (scaled > 0.f)
    bits = static_cast<uint32_t>(scaled);
  out = static_cast<int64_t>(bits & 0xFFFFFFu);
  return out;
}

void ColorParam::valueToString(String& out, const Variant& value) const {
  char text[256];
  ColorToText(static_cast<uint32_t>(toInt32(value)), text, sizeof text, kColorTextShort);
  out = String(text, TextEncoding::ASCII);
}

void ColorParam::toString(String& out) const {
  Variant value;
  valueToString(out, getValue(value));
}

void ColorParam::fromString(const String& text, bool update) {
  char ascii[256];
  if (text.toCString(TextEncoding::ASCII, ascii, sizeof ascii) < 0) return;
  uint32_t color = 0;
  if (ColorFromText(color, ascii)) setColor(color, update);
}

bool ColorParam::getProperty(Variant& value, const CString& name) {
  if (name == "palette") {
    value.setObject(palette_.getObject());
    return true;
  }
  return Parameter::getProperty(value, name);
}

bool ColorParam::setProperty(const CString& name, const Variant& value) {
  if (name == "palette") {
    // The temporary reference lasts until setObject has taken its own. Swapping the palette leaves
    // the colour alone and signals nothing here.
    palette_.setObject(queryReference<IPalette>(value.asObject()).get());
    return true;
  }
  return Parameter::setProperty(name, value);
}
