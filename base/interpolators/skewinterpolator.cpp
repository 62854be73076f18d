/*
 * Turns the wanted middle value into an exponent for zoom_, which then answers both directions.
 */
#include "base/interpolators/skewinterpolator.h"

#include <cmath>

SkewInterpolator::SkewInterpolator() : Core::Interpolator(0.1f, 10.f, 1.f) {}

void SkewInterpolator::setRange(float newMin, float newMax, float mid) {
  Core::Interpolator::setRange(newMin, newMax, mid);
  float f = 1.f;
  float span = newMax - newMin;
  if (span > 0.f && std::isfinite(span)) {
    float ratio = (mid - newMin) / span;
    if (ratio > 0.f && ratio < 1.f) {
      // For 0..100 with mid 25, ratio is 0.25 and exponent 0.5, and 0.25 ^ 0.5 puts 25 at position
      // 0.5.
      float exponent = -0.6931472f / std::log(ratio);
      if (exponent > 0.f && std::isfinite(exponent)) f = exponent;
    }
  }
  zoom_.setRange(newMin, newMax, f);
}

float SkewInterpolator::getValue(float x) const { return zoom_.getValue(x); }

float SkewInterpolator::getNormalized(float v) const { return zoom_.getNormalized(v); }
