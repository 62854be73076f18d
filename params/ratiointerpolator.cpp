/*
 * Maps a ratio r to a position by running linear_ over y = 1 - 1/r, so ratio 4 sits at y = 0.75;
 * the default range 1..20 becomes 0..0.95.
 */
#include "params/ratiointerpolator.h"

#include <cmath>

RatioInterpolator::RatioInterpolator() : Core::Interpolator(1.f, 20.f, -1.f) { linear_.setRange(0.f, 0.95f, -1.f); }

void RatioInterpolator::setRange(float newMin, float newMax, float newFactor) {
  // Zero has no reciprocal; such a range is dropped and the previous one stays.
  if (newMin == 0.f || newMax == 0.f || !std::isfinite(newMin) || !std::isfinite(newMax)) return;
  Core::Interpolator::setRange(newMin, newMax, newFactor);
  linear_.setRange(1.f - 1.f / newMin, 1.f - 1.f / newMax, -1.f);
}

float RatioInterpolator::getValue(float x) const {
  float y = linear_.getValue(x);
  // As y nears 1 the ratio grows without bound, so from there on max is returned.
  return y < 1.f ? 1.f / (1.f - y) : max;
}

float RatioInterpolator::getNormalized(float r) const {
  return r > 0.f ? linear_.getNormalized(1.f - 1.f / r) : linear_.getNormalized(0.f);
}
