#pragma once

#include "core/text/string.h"
#include "params/parameters/parameter.h"

/// A text value. Holds a reference to its value and default texts. Values
/// that are not texts are ignored; texts compare case-sensitively.
class StringParam : public Parameter {
  DECLARE_CLASS(StringParam, Parameter)
 public:
  /// Empty value and default.
  explicit StringParam(const CString& name = CString());
  /// Copies the Parameter part and shares the value and default texts, so a
  /// clone shows the same text as its source.
  StringParam(const StringParam& other) = default;

  int32_t getType() const override { return ParamType::kString; }
  /// A text Variant owning a reference to the value.
  Variant& getValue(Variant& out) const override;
  /// Ignores anything but a text (nothing stored or signalled); the text is
  /// shared, not copied; the final update calls paramChanged directly.
  void setValue(const Variant& value, bool update) override;
  void getMax(Variant& out) const override;
  void getDefault(Variant& out) const override;
  /// The default becomes the Variant's text form (5 gives the text 5).
  void setDefault(const Variant& value) override;
  /// out = the stored text, whatever value is passed; no formatter is used.
  void valueToString(String& out, const Variant& value) const override;
  /// Takes text as the value (like setValue; no formatter is used).
  void fromString(const String& text, bool update) override;

  const String& getText() const { return value_; }

 private:
  void assignText(const String& text, bool update);

  String value_;
  String default_;
};
