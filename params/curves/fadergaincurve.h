#pragma once

#include "params/curves/igainlaw.h"
#include "params/curves/iscalemarks.h"
#include "params/curves/paramcurve.h"

/// The "fadercurve" curve: the parameter's value is a linear gain with 1.0 at
/// +10 dB, the position follows the gain table of faderCurveLaw in dB. It
/// also gives the fader control a gain law and dB scale marks (fine: every
/// dB from -144 to +9; coarse: -72, -48, -36, -24, -12, -6, 0, 6), placed by
/// meterCurveLaw. Reports the class ParamCurve.
class FaderGainCurve : public ParamCurve, public IGainLaw, public IScaleMarks {
 public:
  /// The linear gain of 0 dB on this scale: 1 / sqrt(10) (sqrt(10) rounded to
  /// single precision first).
  static constexpr double kUnityGain = 3.1622776985168457;
  static const double kGainScale;

  FaderGainCurve() = default;
  FaderGainCurve(const FaderGainCurve& other) : ParamCurve(other), IGainLaw(), IScaleMarks() {}

  [[nodiscard]] Object* clone() const override { return new FaderGainCurve(*this); }

  /// IGainLaw, IScaleMarks, IParamCurve (each retained), then Object's.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IParamCurve
  double positionToNormalized(double position) const override;
  double normalizedToPosition(double normalized) const override;
  /// The move happens in dB.
  double movePosition(double from, double to, double position) const override;

  // IGainLaw
  double gainToPosition(double gain) const override;
  double positionToGain(double position) const override;
  double gainToDb(double gain) const override;
  double dbToGain(double db) const override;
  /// formatGainDb of db; true.
  bool printDb(String& text, double db) const override;

  // IScaleMarks
  int32_t countMarks(int32_t kind) const override;
  bool getMark(double& position, String* label, int32_t kind, int32_t index) const override;
  bool isUnityMark(int32_t kind, int32_t index) const override;
};
