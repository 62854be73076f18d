/*
 * Measures distance down from max, so position falls as value rises: in a range 0..10, position
 * 0.25 gives 7.5 and back.
 */
#include "base/interpolators/linearreverseinterpolator.h"

namespace Core {

float LinearReverseInterpolator::getValue(float x) const {
  if (span() <= 0.f) return 0.f;
  if (x < 0.f) return max;
  return max - span() * (x < 1.f ? x : 1.f);
}

float LinearReverseInterpolator::getNormalized(float v) const {
  if (span() <= 0.f) return 0.f;
  if (v < min) return (max - min) / span();
  return (max - (v < max ? v : max)) / span();
}

}  // namespace Core
