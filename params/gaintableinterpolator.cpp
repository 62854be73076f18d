/*
 * Stores its law in dB but speaks linear gain outside: getValue converts after the table lookup,
 * getNormalized before it.
 */
#include "params/gaintableinterpolator.h"

#include <cmath>

const Core::TableInterpolator::Point GainTableInterpolator::kTable[5] = {
    {0.f, -144.f}, {0.04f, -60.f}, {0.16f, -40.f}, {0.52f, -10.f}, {1.f, 10.f}};

GainTableInterpolator::GainTableInterpolator() : Core::TableInterpolator(5, kTable) {}

float GainTableInterpolator::getValue(float x) const {
  // A range without width gives gain 1 before the table is consulted.
  if (span() <= 0.f) return 1.f;
  float db = Core::TableInterpolator::getValue(clamp01(x));
  // Position 1 looks up 10 dB, which is 10^0.5, a gain of about 3.16.
  return db < -144.f ? kMinGain : std::pow(10.f, db * 0.05f);
}

float GainTableInterpolator::getNormalized(float gain) const {
  // NaN counts as silence too (the negated test catches it).
  float db = !(gain >= kMinGain) ? -144.f : 20.f * std::log10(gain);
  return Core::TableInterpolator::getNormalized(db);
}
