/*
 * Converts between a parameter's normalized value and the position a control shows, applying
 * curve, reversal and bipolar mirroring; the setter undoes the getter's steps in opposite order
 * before storing through setNormalized.
 */
#include "params/parameters/paramref.h"

#include <cmath>

#include "params/curves/iparamcurve.h"
#include "params/parameters/iparameter.h"
#include "params/paramsmath.h"

double ParamRef::mapNormalized(double n) const {
  if (!parameter_) return n;
  const IParamCurve* curve = parameter_->getCurve();
  const bool reversed = parameter_->hasFlag(ParamFlags::kReversed);
  if (!parameter_->hasFlag(ParamFlags::kBipolar)) {
    double d = curve ? curve->normalizedToPosition(n) : n;
    return reversed ? 1.0 - d : d;
  }
  // Bipolar values are measured from the centre, so the curve sees only the distance and the sign
  // is put back after it. With no curve, 0.25 gives e = -0.5 and returns 0.25, or 0.75 when
  // reversed.
  double e = 2.0 * (n - 0.5);
  double m = std::fabs(e);
  if (curve) m = curve->normalizedToPosition(m);
  double h = (e < 0 ? -1.0 : 1.0) * m;
  if (reversed) h = -h;
  return (h + 1.0) * 0.5;
}

double ParamRef::getDisplayNormalized() const { return parameter_ ? mapNormalized(parameter_->getNormalized()) : 0.0; }

void ParamRef::setDisplayNormalized(double p, bool update) const {
  if (!parameter_) return;
  const IParamCurve* curve = parameter_->getCurve();
  const bool reversed = parameter_->hasFlag(ParamFlags::kReversed);
  double d;
  if (!parameter_->hasFlag(ParamFlags::kBipolar)) {
    // Reversal comes off before the curve, because mapNormalized applied it last.
    d = reversed ? 1.0 - p : p;
    if (curve) d = curve->positionToNormalized(d);
  } else {
    double e = 2.0 * p - 1.0;
    double m = std::fabs(e);
    if (curve) m = curve->positionToNormalized(m);
    double s = e < 0 ? -1.0 : 1.0;
    if (reversed) s = -s;
    d = (s * m + 1.0) * 0.5;
  }
  if (!std::isfinite(d)) return;
  parameter_->setNormalized(ParamsMath::narrow(d), update);
}
