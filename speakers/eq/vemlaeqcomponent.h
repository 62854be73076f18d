#pragma once

#include <cstdint>

#include "dsp/eq/eqcomponent.h"

/// The notch EQ of a QV speaker, and the base of the speakers' parametric
/// EQs: an EQComponent with a "reset" switch that sets the whole block back
/// to its defaults on the device, and a sticky band selection (the curve
/// views do not select a band because the pointer passes over it).
///
/// Parameter of its own, added by the constructor: "reset" (on/off, tag
/// 'rset'). Owns what EQComponent owns. Made by the component-model builder
/// through the component factory registry (its class record has no
/// factory). GUI thread only.
class VemlaEqComponent : public EQComponent {
  DECLARE_CLASS_ABSTRACT(VemlaEqComponent, EQComponent)
 public:
  static constexpr int32_t kTagReset = 0x72736574;  // 'rset'

  VemlaEqComponent();
  /// A copy is a plain EQComponent: the speaker behaviour is not copied.
  [[nodiscard]] Object* clone() const override;

  /// -1: a selection stays until another band is chosen.
  int32_t hasStickySelection() const override { return -1; }

  /// "eqallon" of a developer EQ (name beginning with "dev") becomes
  /// linkable, so linked speakers follow it; then as EQComponent.
  tresult initialize(IUnknown* context) override;
  /// "reset" sets every storable parameter of the block and its children to
  /// its default, with update (so the defaults reach the device); then as
  /// EQComponent ("reset" itself goes to the device too). True.
  bool paramChanged(IParameter* parameter) override;

 protected:
  VemlaEqComponent(const VemlaEqComponent& other) = default;
  /// The developer EQ rule of initialize, for subclasses that initialise in
  /// their own order.
  void markDeveloperSwitch();
};
