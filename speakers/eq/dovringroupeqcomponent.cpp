/*
 * When a band's type parameter changes, gives the same band's Q and gain parameters the ranges
 * that belong to the new type. notify lets the base class handle the message first, then passes on
 * a subject only if it is the type parameter of a band. applyTypeRanges reaches the two neighbours
 * by tag offset and signals each one's range change last, when its limits and default are in
 * place.
 */
#include "speakers/eq/dovringroupeqcomponent.h"

#include <cmath>

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/curves/interpolatorcurve.h"
#include "params/curves/paramcurveregistry.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/parameter.h"
#include "params/parameters/paramref.h"

DEFINE_CLASS_ABSTRACT(DovrinGroupEqComponent, DovrinEqComponent, "DovrinGroupEqComponent");

namespace {

/// Sets both ends so that the range never passes through min > max on the
/// way (a Notch range lies wholly above a shelf's).
void setRange(IParameter* p, double min, double max) {
  Variant oldMax;
  p->getMax(oldMax);
  // From a shelf (0.3..1.25) to a Notch (5..40), 5 lies above the old maximum 1.25, so the maximum
  // rises first. On the way back 0.3 is not above 40, so the minimum drops first.
  if (min > oldMax.asDouble()) {
    p->setMax(Variant(max));
    p->setMin(Variant(min));
  } else {
    p->setMin(Variant(min));
    p->setMax(Variant(max));
  }
}

void signalRange(IParameter* p) {
  if (auto* parameter = unknownCast<Parameter>(p)) parameter->signalRangeChanged();
}

}  // namespace

void DovrinGroupEqComponent::notify(ISubject* subject, IMessage& message) {
  DovrinEqComponent::notify(subject, message);
  if (!messageHasId(message, Signals::kChanged)) return;
  auto changed = ObjectReference<IParameter>::adopt(queryInterfaceOf<IParameter>(subject));
  IParameter* p = changed.get();
  const int32_t band = p ? findBandOf(p) : -1;
  if (band >= 0 && getBandBinding(band).get(EqBandBinding::kType) == p) applyTypeRanges(p);
}

void DovrinGroupEqComponent::applyTypeRanges(IParameter* type) {
  Variant value;
  const double raw = type->getValue(value).asDouble();
  if (!std::isfinite(raw)) return;
  const double n = std::floor(raw + 0.5);
  // Tested while still a double, so a value too large for int32_t never reaches the cast. Rounding
  // comes before it: 2.6 becomes 3, a Low Shelf.
  if (n < 0 || n >= kTypeCount) return;
  const int32_t kind = static_cast<int32_t>(n);

  if (IParameter* q = getParams().findParameterByTag(type->getTag() + 2)) {
    const QRange& range = kTypeRanges[kind];
    const ParamRef slider(q);
    // Read before the range and curve change, since the same Q would sit at another place under
    // the new ones.
    const double position = slider.getDisplayNormalized();
    setRange(q, range.min, range.max);
    q->setDefault(Variant(static_cast<double>(range.def)));
    ObjectReference<IParamCurve> curve = ParamCurveRegistry::instance().createCurve("log");
    if (auto* log = unknownCast<InterpolatorCurve>(curve.get())) log->setRange(range.min, range.max, range.def);
    q->setCurve(curve.get());
    slider.setDisplayNormalized(position, false);
    signalRange(q);
  }
  if (IParameter* gain = getParams().findParameterByTag(type->getTag() + 1)) {
    // A limit of 0 leaves the Notch's gain the single value 0.
    const double limit = kind == kNotch ? 0.0 : 15.0;
    setRange(gain, -limit, limit);
    gain->setDefault(Variant(0.0));
    signalRange(gain);
  }
}
