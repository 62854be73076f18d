#include "base/interpolators/expinterpolator.h"

#include <cmath>

ExpInterpolator::ExpInterpolator()
    : Core::Interpolator(0.f, 1.f, 0.1f),
      offset_(-0.0125f),
      scale_(0.0125f),
      inverseScale_(80.f),
      logRatio_(std::log(81.f)),
      inverseLogRatio_(1.f / std::log(81.f)) {}

void ExpInterpolator::setRange(float newMin, float newMax, float mid) {
  Core::Interpolator::setRange(newMin, newMax, mid);
  float d = newMax - newMin;
  float hi = newMax - mid;
  float lo = mid - newMin;
  if (!(d > 0.f && lo > 0.f && hi > 0.f && hi != lo)) return;
  float r = (hi * hi) / (lo * lo);
  float scale = d / (r - 1.f);
  float logRatio = std::log(r);
  // Ratios so close to 1 that single precision loses them would divide by
  // zero below: keep the previous coefficients as for any unusable range.
  if (!std::isfinite(scale) || scale == 0.f || logRatio == 0.f || !std::isfinite(logRatio)) return;
  scale_ = scale;
  logRatio_ = logRatio;
  offset_ = newMin - scale;
  inverseScale_ = 1.f / scale;
  inverseLogRatio_ = 1.f / logRatio;
}

float ExpInterpolator::getValue(float x) const { return std::exp(logRatio_ * clamp01(x)) * scale_ + offset_; }

float ExpInterpolator::getNormalized(float v) const {
  float a = (clampValue(v) - offset_) * inverseScale_;
  // Kept coefficients of an earlier range may not cover this one: a value
  // below their curve answers position 0 rather than the log of 0 or less.
  if (!(a > 0.f)) return 0.f;
  return std::log(a) * inverseLogRatio_;
}
