/*
 * Scales and offsets between position and value, testing span() first so that the inverse never
 * divides by zero.
 */
#include "base/interpolators/linearinterpolator.h"

namespace Core {

float LinearInterpolator::getValue(float x) const {
  if (span() <= 0.f) return 0.f;
  if (x < 0.f) return min;
  return min + span() * (x < 1.f ? x : 1.f);
}

float LinearInterpolator::getNormalized(float v) const {
  if (span() <= 0.f) return 0.f;
  if (v < min) return 0.f;
  return ((v < max ? v : max) - min) / span();
}

}  // namespace Core
