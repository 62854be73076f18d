#pragma once

#include "params/curves/interpolatorcurve.h"
#include "params/curves/iscalemarks.h"

/// The "fader" and "fadergain" curves: an interpolator curve (over the fader
/// table or a skew law) that also offers dB scale marks (fine: every dB from
/// -84 to +9; coarse: -84, -60, -50, -40, -30, -20, -10, -5, 0, 5, 10),
/// always placed by faderLaw. Reports the class InterpolatorCurve.
class FaderScaleCurve : public InterpolatorCurve, public IScaleMarks {
 public:
  /// Takes ownership of interpolator (may be null).
  explicit FaderScaleCurve(std::unique_ptr<Core::Interpolator> interpolator)
      : InterpolatorCurve(std::move(interpolator)) {}
  FaderScaleCurve(const FaderScaleCurve& other) : InterpolatorCurve(other), IScaleMarks() {}

  [[nodiscard]] Object* clone() const override { return new FaderScaleCurve(*this); }

  /// IScaleMarks, IParamCurve (each retained), then Object's.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IScaleMarks
  int32_t countMarks(int32_t kind) const override;
  bool getMark(double& position, String* label, int32_t kind, int32_t index) const override;
  bool isUnityMark(int32_t kind, int32_t index) const override;
};
