/*
 * Raises the clamped position to inverseFactor, or the fraction of the range to factor, so the
 * directions undo each other.
 */
#include "base/interpolators/zoominterpolator.h"

#include <cmath>

namespace Core {

void ZoomInterpolator::setRange(float newMin, float newMax, float newFactor) {
  // Replaced before either exponent is set, which keeps the two reciprocal.
  if (!(newFactor > 0.f) || !std::isfinite(newFactor)) newFactor = 1.f;
  Interpolator::setRange(newMin, newMax, newFactor);
  inverseFactor = 1.f / newFactor;
}

float ZoomInterpolator::getValue(float x) const {
  if (span() <= 0.f) return 0.f;
  return min + span() * std::pow(clamp01(x), inverseFactor);
}

float ZoomInterpolator::getNormalized(float v) const {
  if (span() <= 0.f) return 0.f;
  return std::pow((clampValue(v) - min) / span(), factor);
}

}  // namespace Core
