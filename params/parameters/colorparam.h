#pragma once

#include "params/parameters/icolorparam.h"
#include "params/parameters/objectholder.h"
#include "params/parameters/parameter.h"

/// A 32-bit colour (byte 0 red, 1 green, 2 blue, 3 alpha; opaque black at
/// construction) with an optional palette to step through. Its text is the
/// GUI library's colour text ("#RRGGBB" or "#RRGGBBAA"); no formatter is
/// used. Holds one reference to the palette.
class ColorParam : public Parameter, public IColorParam {
  DECLARE_CLASS(ColorParam, Parameter)
 public:
  explicit ColorParam(const CString& name = CString());
  /// Copies the colour and shares the palette (retained).
  ColorParam(const ColorParam& other);

  /// IColorParam, IObjectHolder (the palette holder), then as Parameter.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Parameter)

  int32_t getType() const override { return ParamType::kColor; }
  /// The colour as a signed 32-bit integer (int64 Variant).
  Variant& getValue(Variant& out) const override;
  /// The value as a 32-bit integer becomes the colour (setColor).
  void setValue(const Variant& value, bool update) override;
  /// True when the palette can step (answers IColorStepper).
  bool canIncrement() const override;
  /// The palette's next / previous colour, with update; nothing without.
  void increment() override;
  void decrement() override;
  /// (value & 0xFFFFFF) / 2^24: the alpha byte is ignored.
  float toNormalized(const Variant& value) const override;
  /// x * 0xFFFFFF as the three colour bytes, alpha 0.
  Variant& fromNormalized(Variant& out, float x) const override;
  void valueToString(String& out, const Variant& value) const override;
  void toString(String& out) const override;
  /// A colour text goes to setColor; other text changes nothing.
  void fromString(const String& text, bool update) override;

  // IColorParam
  void getColor(uint32_t& out) const override { out = color_; }
  void setColor(const uint32_t& color, bool update) override;

  /// "palette" (the palette object, not owned; written from an object that
  /// answers IPalette, anything else removes it), then as Parameter.
  bool getProperty(Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const Variant& value) override;

  /// The attached palette (lent), or null.
  IUnknown* getPalette() const { return palette_.getObject(); }

 private:
  ObjectHolder palette_{static_cast<IParameter*>(this)};
  uint32_t color_ = 0xFF000000u;
};
