/*
 * Converts fader position, normalised value, linear gain and dB into one another. A normalised
 * value is the linear gain times kGainScale. The IParamCurve methods go through the shared dB
 * table, while gainToPosition and positionToGain use a two-part formula of their own, so the two
 * pairs give different positions for the same gain. Scale marks come from a constant table and are
 * placed by the meter law.
 */
#include "params/curves/fadergaincurve.h"

#include <cmath>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/curves/curvelaws.h"
#include "params/curves/formatgaindb.h"
#include "params/curves/scalemarktable.h"
#include "params/paramsmath.h"

const double FaderGainCurve::kGainScale = 1.0 / FaderGainCurve::kUnityGain;

namespace {

constexpr double kSilentGain = 6.309573444802e-8;   // -144 dB
constexpr double kKneeGain = 0.003981071705534969;  // -48 dB

constexpr int32_t kCoarseMarks[] = {-72, -48, -36, -24, -12, -6, 0, 6};
// 154 fine marks counted from -144 dB end at +9; the 8 must match the length of kCoarseMarks.
const ScaleMarkTable kMarks{-144, 154, kCoarseMarks, 8};

/// The table's dB at a position, without the gain conversion.
double tableDb(double position) {
  // Naming the base class turns off virtual dispatch; a plain getValue would run the override and
  // return a gain.
  return CurveLaws::faderCurveLaw().Core::TableInterpolator::getValue(ParamsMath::narrow(position));
}

/// The table's position of a dB value.
double tablePosition(double db) {
  return CurveLaws::faderCurveLaw().Core::TableInterpolator::getNormalized(ParamsMath::narrow(db));
}

// The floor keeps zero away from log10, which would answer minus infinity; NaN also becomes -144.
double scaledGainToDb(double x) { return x < kSilentGain || std::isnan(x) ? -144.0 : 20.0 * std::log10(x); }

}  // namespace

tresult FaderGainCurve::queryInterface(const UID& iid, void** out) {
  return provideInterface<IGainLaw>(this, iid, out) || provideInterface<IScaleMarks>(this, iid, out)
             ? kResultOk
             : ParamCurve::queryInterface(iid, out);
}

double FaderGainCurve::positionToNormalized(double p) const {
  double db = tableDb(ParamsMath::clamp01(p));
  // The bottom of the table (-144 dB) is silence, matching the reverse
  // direction, which reads every gain at or below it as -144 dB.
  double g = db <= -144.0 ? 0.0 : std::pow(10.0, db * 0.05);
  return kGainScale * g;
}

double FaderGainCurve::normalizedToPosition(double n) const { return tablePosition(scaledGainToDb(kUnityGain * n)); }

double FaderGainCurve::movePosition(double a, double b, double c) const {
  // Adds the dB distance from a to b to the level at c: from -10 dB to 10 dB is +20, so a c at -40
  // dB moves to -20 dB.
  return tablePosition(tableDb(c) + (tableDb(b) - tableDb(a)));
}

double FaderGainCurve::gainToPosition(double g) const {
  double x = kUnityGain * g;
  double p;
  // Up to the knee the position is linear in gain and covers 0 to 0.1. Above it the position is
  // linear in dB, 58 dB over the remaining 0.9, so 0 dB gives 48 * 0.0155 + 0.1, about 0.845.
  if (x < kKneeGain)
    p = (1.0 - (kKneeGain - x) / kKneeGain) * 0.1;
  else
    p = (scaledGainToDb(x) + 48.0) * 0.015517241379310345 + 0.1;
  return ParamsMath::clamp01(p);
}

double FaderGainCurve::positionToGain(double p) const {
  double a;
  if (p < 0.1) {
    a = kKneeGain - (1.0 - 10.0 * p) * kKneeGain;
  } else {
    double q = p - 0.1;
    // The exponent is dB / 20: 3.222 is 58 / 0.9 / 20, and 2.4 is 48 / 20. At p = 1 it is 0.5, the
    // gain of +10 dB.
    a = q * 64.44444444444444 < -96.0 ? 0.0 : std::pow(10.0, q * 3.2222222222222223 - 2.4000000000000004);
  }
  return ParamsMath::clamp01(kGainScale * a);
}

double FaderGainCurve::gainToDb(double g) const { return scaledGainToDb(kUnityGain * g); }

double FaderGainCurve::dbToGain(double d) const {
  double a = d < -144.0 ? 0.0 : std::pow(10.0, d * 0.05);
  return ParamsMath::clamp01(kGainScale * a);
}

bool FaderGainCurve::printDb(String& text, double db) const {
  text = formatGainDb(Variant(db));
  return true;
}

int32_t FaderGainCurve::countMarks(int32_t kind) const { return kMarks.count(kind); }

bool FaderGainCurve::getMark(double& position, String* label, int32_t kind, int32_t index) const {
  return kMarks.getMark(CurveLaws::meterCurveLaw(), position, label, kind, index);
}

bool FaderGainCurve::isUnityMark(int32_t kind, int32_t index) const { return kMarks.isUnityMark(kind, index); }
