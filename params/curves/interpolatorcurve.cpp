/*
 * Turns an owned interpolator into a parameter curve. The interpolator maps a position to a value,
 * and a linear interpolator over the same range maps that value to and from normalised. Both
 * conversions need the two objects and answer 0 without them. setRange must update both, or
 * positions and normalised values would no longer agree.
 */
#include "params/curves/interpolatorcurve.h"

#include <new>
#include <typeinfo>

#include "base/interpolators/expinterpolator.h"
#include "base/interpolators/interpolatorclasslist.h"
#include "base/interpolators/linearreverseinterpolator.h"
#include "base/interpolators/loginterpolator.h"
#include "base/interpolators/skewinterpolator.h"
#include "base/interpolators/tableinterpolator.h"
#include "base/interpolators/zoominterpolator.h"
#include "params/curves/bilinearinterpolator.h"
#include "params/curves/faderinterpolator.h"
#include "params/curves/gaintableinterpolator.h"
#include "params/curves/gaterangeinterpolator.h"
#include "params/curves/ratiointerpolator.h"
#include "params/paramsmath.h"

DEFINE_CLASS(InterpolatorCurve, ParamCurve, "InterpolatorCurve");

namespace {

template <class T>
bool copyIf(const Core::Interpolator& source, std::unique_ptr<Core::Interpolator>& out) {
  // Compares the exact dynamic type, since a derived object copied as its base would lose its own
  // behaviour. A match answers true even when memory runs short, which ends the search with out
  // still null.
  if (typeid(source) != typeid(T)) return false;
  out.reset(new (std::nothrow) T(static_cast<const T&>(source)));
  return true;
}

std::unique_ptr<Core::LinearInterpolator> makeLinear(float min, float max) {
  std::unique_ptr<Core::LinearInterpolator> linear(new (std::nothrow) Core::LinearInterpolator);
  if (linear) linear->setRange(min, max, 1.f);
  return linear;
}

}  // namespace

std::unique_ptr<Core::Interpolator> InterpolatorCurve::copyInterpolator(const Core::Interpolator& source) {
  std::unique_ptr<Core::Interpolator> out;
  // Evaluation stops at the first match. A type that is not listed leaves out null, so a new
  // interpolator class must be added here for its curves to be copied.
  copyIf<Core::Interpolator>(source, out) || copyIf<Core::LinearInterpolator>(source, out) ||
      copyIf<Core::LinearReverseInterpolator>(source, out) || copyIf<Core::LogInterpolator>(source, out) ||
      copyIf<Core::ZoomInterpolator>(source, out) || copyIf<Core::TableInterpolator>(source, out) ||
      copyIf<SkewInterpolator>(source, out) || copyIf<ExpInterpolator>(source, out) ||
      copyIf<RatioInterpolator>(source, out) || copyIf<BilinearInterpolator>(source, out) ||
      copyIf<FaderInterpolator>(source, out) || copyIf<GateRangeInterpolator>(source, out) ||
      copyIf<GainTableInterpolator>(source, out);
  return out;
}

InterpolatorCurve::InterpolatorCurve(std::unique_ptr<Core::Interpolator> interpolator)
    : interpolator_(std::move(interpolator)) {
  if (interpolator_) linear_ = makeLinear(interpolator_->getMin(), interpolator_->getMax());
}

InterpolatorCurve::InterpolatorCurve(const InterpolatorCurve& other) : ParamCurve(other) {
  if (other.interpolator_) interpolator_ = copyInterpolator(*other.interpolator_);
  // If the interpolator could not be copied, linear_ stays null too, and the copy's conversions
  // answer 0.
  if (interpolator_ && other.linear_) linear_ = makeLinear(other.linear_->getMin(), other.linear_->getMax());
}

InterpolatorCurve::~InterpolatorCurve() = default;

double InterpolatorCurve::positionToNormalized(double position) const {
  if (!interpolator_ || !linear_) return 0.0;
  // With a range of 0..10, an interpolator value of 2.5 becomes normalised 0.25.
  return linear_->getNormalized(interpolator_->getValue(ParamsMath::narrow(position)));
}

double InterpolatorCurve::normalizedToPosition(double normalized) const {
  if (!interpolator_ || !linear_) return 0.0;
  return interpolator_->getNormalized(linear_->getValue(ParamsMath::narrow(normalized)));
}

double InterpolatorCurve::movePosition(double from, double to, double position) const {
  // This path does not need linear_, because the move happens in the interpolator's own values.
  if (!interpolator_) return ParamCurve::movePosition(from, to, position);
  const Core::Interpolator& i = *interpolator_;
  float a = i.getValue(ParamsMath::narrow(from));
  float b = i.getValue(ParamsMath::narrow(to));
  float c = i.getValue(ParamsMath::narrow(position));
  // The distance is kept in values, not positions: a move from -10 to -4 takes a position at -40
  // to the one at -34.
  return i.getNormalized(c + (b - a));
}

const char* InterpolatorCurve::getInterpolatorName() const {
  return interpolator_ ? interpolator_->getName() : nullptr;
}

void InterpolatorCurve::setRange(float min, float max, float factor) {
  if (interpolator_) {
    // An interpolator may limit or ignore the range it is given, as the fixed tables do, so the
    // range is read back before linear_ gets it. A gate range table stays at -84..0, whatever is
    // passed in.
    interpolator_->setRange(min, max, factor);
    min = interpolator_->getMin();
    max = interpolator_->getMax();
  }
  if (linear_) linear_->setRange(min, max, 1.f);
}
