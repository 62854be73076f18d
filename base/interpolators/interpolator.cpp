/*
 * The base mapping stores its range and factor unchecked and passes values through unclamped in
 * both directions.
 */
#include "base/interpolators/interpolator.h"

namespace Core {

void Interpolator::setRange(float newMin, float newMax, float newFactor) {
  min = newMin;
  max = newMax;
  factor = newFactor;
}

float Interpolator::getValue(float normalized) const { return normalized; }

float Interpolator::getNormalized(float value) const { return value; }

}  // namespace Core
