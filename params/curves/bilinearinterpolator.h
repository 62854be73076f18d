#pragma once

#include "base/interpolators/interpolator.h"

/// Two straight segments that meet at (split, middle) ("bilinear"); the split
/// is 0.5. A plain interpolator: owned by whoever creates it.
///
/// After creation: range 0..1, middle 1, all slopes 1.
class BilinearInterpolator : public Core::Interpolator {
 public:
  BilinearInterpolator();

  /// Stores min and max, and mid limited to [min, max] as the middle; the
  /// slopes come from the unlimited mid. A segment without rise (slope 0)
  /// gets an inverse slope of 0, so its values map to its start instead of
  /// dividing by zero.
  void setRange(float min, float max, float mid) override;
  float getValue(float normalized) const override;
  float getNormalized(float value) const override;

  float getSplit() const { return split_; }
  float getLowerSlope() const { return lowerSlope_; }
  float getUpperSlope() const { return upperSlope_; }

 private:
  float split_ = 0.5f;
  float lowerSlope_ = 1.f;
  float upperSlope_ = 1.f;
  float inverseLowerSlope_ = 1.f;
  float inverseUpperSlope_ = 1.f;
};
