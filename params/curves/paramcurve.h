#pragma once

#include "core/object/object.h"
#include "params/curves/iparamcurve.h"

/// Base of the parameter curves: a counted Object answering IParamCurve.
/// Abstract; the mapping operations belong to the subclasses.
class ParamCurve : public Object, public IParamCurve {
  DECLARE_CLASS_ABSTRACT(ParamCurve, Object)
 public:
  ParamCurve() = default;
  ParamCurve(const ParamCurve& other) : Object(other), IParamCurve() {}

  /// IParamCurve (retained), then the Object interfaces.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// to - from + position, clamped to 0..1.
  double movePosition(double from, double to, double position) const override;
  /// Null: no interpolator.
  const char* getInterpolatorName() const override { return nullptr; }

  /// The curve's interface pointer (lent).
  IParamCurve* asCurve() { return static_cast<IParamCurve*>(this); }
};
