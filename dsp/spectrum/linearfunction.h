/*
 * Evaluates a line from two stored numbers, by default the identity; CubicSpline builds one for
 * two points, so (1, 2) and (3, 6) give slope 2 and offset 0.
 */
#pragma once

#include "dsp/spectrum/curvefunction.h"

/// The straight line slope x + offset.
class LinearFunction : public CurveFunction {
 public:
  LinearFunction() = default;
  LinearFunction(double slope, double offset) : slope_(slope), offset_(offset) {}

  Object* clone() const override { return new LinearFunction(*this); }

  double evaluate(double x) override { return slope_ * x + offset_; }

  double getSlope() const { return slope_; }
  double getOffset() const { return offset_; }
  void setSlope(double slope) { slope_ = slope; }
  void setOffset(double offset) { offset_ = offset; }

 private:
  double slope_ = 1.0;
  double offset_ = 0.0;
};
