/*
 * Interpolates linearly between the base-2 logarithms of min and max, and inverts by the same two
 * logarithms.
 */
#include "base/interpolators/loginterpolator.h"

#include <cmath>

namespace Core {

namespace {

// 1 / ln 2 rounded to single precision, so results match across both programs.
constexpr float kInverseLn2 = 1.4426950216293335f;

float log2f(float x) { return std::log(x) * kInverseLn2; }

}  // namespace

float LogInterpolator::getValue(float x) const {
  if (span() <= 0.f || max <= 0.f || min <= 0.f) return 0.f;
  float l0 = log2f(min);
  float l1 = log2f(max);
  // For 100..10000, position 0.5 gives about 1000, ten times either way.
  float r = std::pow(2.f, clamp01(x) * (l1 - l0) + l0);
  // Rounding in the logarithms and the power can overshoot an end slightly.
  if (r > max) return max;
  return r > min ? r : min;
}

float LogInterpolator::getNormalized(float v) const {
  if (span() <= 0.f || max <= 0.f || min <= 0.f) return 0.f;
  float l0 = log2f(min);
  float l1 = log2f(max);
  return (log2f(clampValue(v)) - l0) / (l1 - l0);
}

}  // namespace Core
