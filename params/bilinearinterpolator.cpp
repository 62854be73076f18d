/*
 * Maps a normalized position to a value and back along two straight segments that meet at split_
 * on one side and factor on the other. setRange derives the slopes and their inverses, which
 * getValue and getNormalized then only read.
 */
#include "params/bilinearinterpolator.h"

BilinearInterpolator::BilinearInterpolator() : Core::Interpolator(0.f, 1.f, 1.f) {}

namespace {
// A flat segment has no inverse; 0 makes getNormalized answer the segment's start instead of
// dividing by zero.
float inverseOf(float slope) { return slope != 0.f ? 1.f / slope : 0.f; }
}  // namespace

void BilinearInterpolator::setRange(float newMin, float newMax, float mid) {
  float middle = mid <= newMin ? newMin : (mid < newMax ? mid : newMax);
  Core::Interpolator::setRange(newMin, newMax, middle);
  if (split_ >= 1.f) split_ = 1.f;
  if (split_ < 0.f) split_ = 0.f;
  if (split_ <= 0.f) {
    lowerSlope_ = 1.f;
    upperSlope_ = (newMax - mid) / (1.f - split_);
  } else if (split_ < 1.f) {
    // With setRange(0, 10, 2) and split_ at 0.5 the slopes are 4 and 16, so getValue(0.75) is 0.25
    // * 16 + 2 = 6.
    lowerSlope_ = (mid - newMin) / split_;
    upperSlope_ = (newMax - mid) / (1.f - split_);
  } else {
    lowerSlope_ = (mid - newMin) / split_;
    upperSlope_ = 1.f;
  }
  inverseLowerSlope_ = inverseOf(lowerSlope_);
  inverseUpperSlope_ = inverseOf(upperSlope_);
}

float BilinearInterpolator::getValue(float x) const {
  float t = clamp01(x);
  return t < split_ ? lowerSlope_ * t + min : (t - split_) * upperSlope_ + factor;
}

float BilinearInterpolator::getNormalized(float v) const {
  float w = clampValue(v);
  return w < factor ? (w - min) * inverseLowerSlope_ : (w - factor) * inverseUpperSlope_ + split_;
}
