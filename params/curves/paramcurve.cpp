/*
 * Looks for IParamCurve before asking Object, and gives curves a default move that works on
 * positions alone.
 */
#include "params/curves/paramcurve.h"

#include "params/paramsmath.h"

DEFINE_CLASS_ABSTRACT(ParamCurve, Object, "ParamCurve");

tresult ParamCurve::queryInterface(const UID& iid, void** out) {
  return provideInterface<IParamCurve>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

// Moving from 0.2 to 0.5 takes position 0.6 to 0.9, but 0.9 stops at 1.
double ParamCurve::movePosition(double from, double to, double position) const {
  return ParamsMath::clamp01(to - from + position);
}
