/*
 * Adds dB scale marks to an interpolator curve by forwarding to one constant mark table. The marks
 * are placed by the shared fader law, so they do not follow the curve's own interpolator or range.
 */
#include "params/curves/faderscalecurve.h"

#include "params/curves/curvelaws.h"
#include "params/curves/scalemarktable.h"

namespace {

constexpr int32_t kCoarseMarks[] = {-84, -60, -50, -40, -30, -20, -10, -5, 0, 5, 10};
// 94 fine marks from -84 dB end at +9; 11 is the length of kCoarseMarks.
const ScaleMarkTable kMarks{-84, 94, kCoarseMarks, 11};

}  // namespace

tresult FaderScaleCurve::queryInterface(const UID& iid, void** out) {
  return provideInterface<IScaleMarks>(this, iid, out) ? kResultOk : InterpolatorCurve::queryInterface(iid, out);
}

int32_t FaderScaleCurve::countMarks(int32_t kind) const { return kMarks.count(kind); }

bool FaderScaleCurve::getMark(double& position, String* label, int32_t kind, int32_t index) const {
  return kMarks.getMark(CurveLaws::faderLaw(), position, label, kind, index);
}

bool FaderScaleCurve::isUnityMark(int32_t kind, int32_t index) const { return kMarks.isUnityMark(kind, index); }
