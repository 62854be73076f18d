/*
 * Extends EQComponent with a reset switch and a rule for developer EQs, each applied before the
 * base method runs, so that the base already finds the flag set or the defaults restored.
 */
#include "speakers/eq/vemlaeqcomponent.h"

#include "core/text/string.h"
#include "params/parameters/iparameter.h"

DEFINE_CLASS_ABSTRACT(VemlaEqComponent, EQComponent, "VemlaEqComponent");

VemlaEqComponent::VemlaEqComponent() { getParams().addParam(CString("reset"), kTagReset); }

Object* VemlaEqComponent::clone() const { return new EQComponent(*this); }

void VemlaEqComponent::markDeveloperSwitch() {
  // Only a name that starts with "dev" gives position 0.
  if (getName().find(String("dev")) != 0) return;
  if (IParameter* allOn = getParams().lookup("eqallon")) allOn->setFlag(ParamFlags::kLinkable, true);
}

tresult VemlaEqComponent::initialize(IUnknown* context) {
  markDeveloperSwitch();
  return EQComponent::initialize(context);
}

bool VemlaEqComponent::paramChanged(IParameter* parameter) {
  if (parameter && parameter->getName() == "reset") resetToDefaults();
  return EQComponent::paramChanged(parameter);
}
