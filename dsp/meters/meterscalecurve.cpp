/*
 * Converts between display positions, fractions of the model's dB range and dB levels, and picks
 * the scale marks that fall inside that range. The conversions go through dB, by the fader table
 * or the interpolator, and without either a position stands for its own fraction. Counting marks,
 * fetching one and testing for 0 dB share one walk over the range, so their indices agree. Range
 * and flags are read from the model on each call, so a change there takes effect at once; after
 * detach the model pointer is null.
 */
#include "dsp/meters/meterscalecurve.h"

#include <limits>

#include "core/text/string.h"
#include "core/values/roundtoint.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "params/curves/curvelaws.h"
#include "params/paramsmath.h"

namespace {

// The walk over the range stops at the first mark above the maximum, so a table, like a custom
// list, must be in ascending order.
constexpr float kFaderMarkTable[] = {-72.f, -48.f, -36.f, -24.f, -12.f, -6.f, 0.f, 6.f, 10.f};
constexpr float kFineMarkTable[] = {-60.f, -48.f, -36.f, -24.f, -12.f, -9.f, -6.f, -3.f, 0.f,
                                    3.f,   6.f,   9.f,   12.f,  15.f,  18.f, 21.f, 24.f};
constexpr float kLabelledMarkTable[] = {-60.f, -48.f, -36.f, -24.f, -12.f, 0.f, 12.f, 24.f};

template <class T, int N>
constexpr int32_t countOf(const T (&)[N]) {
  return N;
}

/// The fader-law table's plain lookups in dB (the gain conversion of the
/// shared law object is not wanted here).
double faderDb(double position) {
  return CurveLaws::meterCurveLaw().Core::TableInterpolator::getValue(ParamsMath::narrow(position));
}
double faderPosition(double db) {
  return CurveLaws::meterCurveLaw().Core::TableInterpolator::getNormalized(ParamsMath::narrow(db));
}

}  // namespace

tresult MeterScaleCurve::queryInterface(const UID& iid, void** out) {
  if (iid == IScaleMarks::iid) {
    // The caller receives its own reference. The cast matters: with two base classes the
    // IScaleMarks pointer differs from the ParamCurve one.
    retain();
    *out = static_cast<IScaleMarks*>(this);
    return kResultOk;
  }
  return ParamCurve::queryInterface(iid, out);
}

bool MeterScaleCurve::faderLaw() const { return model_ && model_->hasFlag(MeterModelFlags::kFaderLaw); }

double MeterScaleCurve::toLinear(double x) const {
  if (!model_) return x;
  double d;
  if (faderLaw())
    d = faderDb(ParamsMath::clamp01(x));
  else if (interpolator_)
    d = interpolator_->getValue(ParamsMath::narrow(x));
  else
    return x;
  // For a range of -60 to +6, d = -27 gives (-27 + 60) / 66 = 0.5. A span that is not positive has
  // the reciprocal 0, so the result is 0 instead of a division by zero.
  return ParamsMath::clamp01((d - model_->getMinimum()) * model_->getInverseSpan());
}

double MeterScaleCurve::toDisplay(double p) const {
  p = ParamsMath::clamp01(p);
  if (!model_) return p;
  double level = p * model_->getSpan() + model_->getMinimum();
  if (faderLaw()) return faderPosition(level);
  if (interpolator_) return interpolator_->getNormalized(ParamsMath::narrow(level));
  return p;
}

double MeterScaleCurve::displayToLevel(double x) const {
  if (!model_) return 0.0;
  if (faderLaw()) return faderDb(x);
  return ParamsMath::clamp01(toLinear(x)) * model_->getSpan() + model_->getMinimum();
}

double MeterScaleCurve::levelPosition(double db) const {
  if (faderLaw()) return faderPosition(db);
  // Needs a model; getMark checks for one before it calls this.
  return toDisplay(ParamsMath::clamp01((db - model_->getMinimum()) * model_->getInverseSpan()));
}

bool MeterScaleCurve::setCustomMarks(const float* marks, int32_t count) {
  if (!marks || count <= 0) {
    marks_.removeAll();
    return true;
  }
  // Filled apart and moved in at the end, so a failed reservation leaves the old marks in place.
  Core::Vector<float> fresh(marks_.getGrowthStep());
  if (!fresh.setCapacity(count)) return false;
  for (int32_t i = 0; i < count; i++) (void)fresh.add(marks[i]);  // capacity reserved above
  marks_ = std::move(fresh);
  return true;
}

int32_t MeterScaleCurve::markCount(int32_t kind) const {
  if (!model_) return 0;
  if (kind == kMarksEveryDb) {
    // A range wider than a count holds (an infinite end included) has none.
    const int64_t n = int64_t{roundToInt(model_->getMaximum())} - roundToInt(model_->getMinimum());
    // The maximum is not counted: -60 to +6 gives 66 marks, -60 to +5.
    return n > 0 && n < std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(n) : 0;
  }
  if (kind != kMarksFine && kind != kMarksLabelled) return 0;
  if (marks_.count() > 0) return marks_.count();
  if (faderLaw()) return countOf(kFaderMarkTable);
  return kind == kMarksFine ? countOf(kFineMarkTable) : countOf(kLabelledMarkTable);
}

float MeterScaleCurve::markValue(int32_t kind, int32_t index) const {
  if (!model_ || index < 0 || index >= markCount(kind)) return 0.f;
  if (kind == kMarksEveryDb) return static_cast<float>(roundToInt(model_->getMinimum()) + index);
  if (marks_.count() > 0) return marks_.at(index);
  if (faderLaw()) return kFaderMarkTable[index];
  return kind == kMarksFine ? kFineMarkTable[index] : kLabelledMarkTable[index];
}

int32_t MeterScaleCurve::walkMarks(int32_t kind, int32_t wanted, float* db) const {
  const int32_t n = markCount(kind);
  if (kind == kMarksEveryDb) {
    if (wanted >= 0 && wanted < n && db) *db = markValue(kind, wanted);
    return n;
  }
  if (!model_) return 0;
  const float min = model_->getMinimum();
  const float max = model_->getMaximum();
  int32_t counted = 0;
  for (int32_t i = 0; i < n; i++) {
    // Fader marks over -60 to +5 skip -72, count -48 to 0 as indices 0 to 5, then meet 6. With
    // kMarkAtMaximum set, 5 becomes index 6, since the mark before (0) is not already the maximum.
    // A wanted index of -1 never matches, so the walk then counts to the end.
    float v = markValue(kind, i);
    if (v < min) continue;
    if (v > max) {
      // The marks stop short of the top: one more mark at the maximum.
      if (model_->hasFlag(MeterModelFlags::kMarkAtMaximum) && (i == 0 || markValue(kind, i - 1) != max)) {
        if (counted == wanted && db) *db = max;
        counted++;
      }
      break;
    }
    if (counted == wanted && db) *db = v;
    if (counted++ == wanted) break;
  }
  return counted;
}

bool MeterScaleCurve::countedMark(int32_t kind, int32_t index, float& db) const {
  // The walk answers more than index only when that mark exists, and only then has it written db.
  return index >= 0 && walkMarks(kind, index, &db) > index;
}

int32_t MeterScaleCurve::countMarks(int32_t kind) const { return walkMarks(kind, -1, nullptr); }

bool MeterScaleCurve::getMark(double& position, String* label, int32_t kind, int32_t index) const {
  float db;
  if (!model_ || !countedMark(kind, index, db)) return false;
  position = levelPosition(db);
  if (label) label->appendInt(roundToInt(db));
  return true;
}

bool MeterScaleCurve::isUnityMark(int32_t kind, int32_t index) const {
  float db;
  return countedMark(kind, index, db) && db == 0.f;
}
