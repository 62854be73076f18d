#pragma once

#include <cstdint>

#include "dsp/spectrum/curvefunction.h"
#include "dsp/spectrum/curvepoint.h"

/// A natural cubic spline through points kept in ascending x: add the
/// points, solve once, then evaluate, usually at growing x (each call goes
/// on from the segment the previous one found; a smaller x starts again at
/// the first segment). Before the first point the first segment extends,
/// past the last the last one.
///
/// Unsolved, it is the straight line through two points; with any other
/// number of points it answers x. Points need strictly increasing x:
/// two points of equal x make a segment of width 0 whose coefficients are
/// not finite. Owns its arrays.
class CubicSpline : public CurveFunction {
 public:
  CubicSpline() = default;
  CubicSpline(const CubicSpline& other);
  CubicSpline& operator=(const CubicSpline&) = delete;

  Object* clone() const override { return new CubicSpline(*this); }

  /// Inserts point before the first point of greater x (after points of
  /// equal x) and drops the coefficients until the next solve. False, point
  /// left out, when the array cannot grow.
  bool addPoint(const CurvePoint& point);
  int32_t countPoints() const { return points_.count(); }
  /// Lent.
  const PointArray& getPoints() const { return points_; }

  /// Computes the coefficients from the points (call after the last
  /// addPoint, before evaluate). With fewer than 3 points it clears them.
  /// False, coefficients cleared, when memory runs out.
  bool solve();
  bool isSolved() const { return segments_ > 0; }

  double evaluate(double x) override;

  /// Coefficient k (0 = a ... 3 = d) of segment i, for tests and painters;
  /// 0 outside.
  double coefficient(int32_t k, int32_t segment) const;

 private:
  double* a() { return coefficients_.getItems(); }
  double* b() { return coefficients_.getItems() + segments_; }
  double* c() { return coefficients_.getItems() + 2 * segments_; }
  double* d() { return coefficients_.getItems() + 3 * segments_; }
  void clearCoefficients();

  PointArray points_;
  DoubleArray coefficients_;
  int32_t segments_ = 0;  ///< segments at the last solve of 3 or more points, else 0
  int32_t lastSegment_ = 0;
};
