#include "params/faderinterpolator.h"

const Core::TableInterpolator::Point FaderInterpolator::kTableA[5] = {
    {0.f, -84.f}, {0.004f, -60.f}, {0.09f, -40.f}, {0.47f, -10.f}, {1.f, 10.f}};
const Core::TableInterpolator::Point FaderInterpolator::kTableB[5] = {
    {0.f, -96.f}, {0.004f, -60.f}, {0.09f, -40.f}, {0.47f, -10.f}, {1.f, 10.f}};

FaderInterpolator::FaderInterpolator() : Core::TableInterpolator(5, kTableA) {}

void FaderInterpolator::setRange(float newMin, float newMax, float newFactor) {
  const char* keepName = getName();
  // The table part has no setter for its points: a fresh table part is
  // assigned over it, and the name and stored range are put back after.
  if (newMin == -96.f && newMax == 10.f)
    Core::TableInterpolator::operator=(Core::TableInterpolator(5, kTableB));
  else if (newMin == -84.f && newMax == 10.f)
    Core::TableInterpolator::operator=(Core::TableInterpolator(5, kTableA));
  setName(keepName);
  Core::Interpolator::setRange(newMin, newMax, newFactor);
}
