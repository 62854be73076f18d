/*
 * A parameter whose value is a text, read and written through the generic Variant interface. Both
 * setValue and fromString end in assignText, which compares and stores, so change detection is the
 * same on either path.
 */
#include "params/parameters/stringparam.h"

#include "core/values/variant.h"

DEFINE_CLASS(StringParam, Parameter, "StringParam",
             .classUID = UID(0xAF7656DC, 0xDD3E, 0x47B7, 0xA7, 0x63, 0x74, 0x6E, 0x1B, 0xC2, 0xC7, 0xB3));

StringParam::StringParam(const CString& name) : Parameter(name) {}

Variant& StringParam::getValue(Variant& out) const {
  out = Variant(value_);
  return out;
}

void StringParam::assignText(const String& text, bool update) {
  // The comparison is evaluated before the lambda can overwrite value_; the other way round, no
  // text would ever count as changed.
  applyValue(
      text.compare(value_, 0) != 0, update, [&] { value_ = text; }, true);
}

void StringParam::setValue(const Variant& value, bool update) {
  // Cleared before the type check, so even a value that is then ignored, such as a number, resets
  // this flag.
  changeFlags(ParamFlags::kValueCleared, false);
  if (!value.isString()) return;
  assignText(value.asString(), update);
}

void StringParam::getMax(Variant& out) const { out = int64_t{0}; }

void StringParam::getDefault(Variant& out) const { out = Variant(default_); }

// Unlike setValue, accepts any kind of Variant, and leaves the current value alone without
// signalling.
void StringParam::setDefault(const Variant& value) {
  String text;
  value.toString(text);
  default_ = text;
}

void StringParam::valueToString(String& out, const Variant&) const { out = value_; }

void StringParam::fromString(const String& text, bool update) { assignText(text, update); }
