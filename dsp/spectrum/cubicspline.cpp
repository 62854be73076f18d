#include "dsp/spectrum/cubicspline.h"

#include "dsp/spectrum/linearfunction.h"

CubicSpline::CubicSpline(const CubicSpline& other)
    : CurveFunction(other),
      points_(other.points_),
      coefficients_(other.coefficients_),
      segments_(other.segments_),
      lastSegment_(0) {
  if (points_.count() != other.points_.count() || coefficients_.count() != other.coefficients_.count()) {
    // Memory ran out: an empty spline rather than a half copy.
    points_.removeAll();
    clearCoefficients();
  }
}

bool CubicSpline::addPoint(const CurvePoint& point) {
  int32_t at = 0;
  while (at < points_.count() && points_[at].x <= point.x) at++;
  if (!points_.insertAt(at, point)) return false;
  // The coefficients belong to the old points.
  clearCoefficients();
  return true;
}

void CubicSpline::clearCoefficients() {
  coefficients_.removeAll();
  segments_ = 0;
  lastSegment_ = 0;
}

bool CubicSpline::solve() {
  clearCoefficients();
  const int32_t count = points_.count();
  if (count <= 2) return true;
  const int32_t n = count - 1;
  const CurvePoint* p = points_.getItems();

  // Work space: h[0..n-1], the eliminated upper diagonal and right side of
  // the system for M[1..n-1], and the second derivatives M[0..n].
  DoubleArray work;
  if (!work.setCapacity(4 * n + 1)) return false;
  for (int32_t i = 0; i < 4 * n + 1; i++) (void)work.add(0.0);  // capacity reserved above
  double* h = work.getItems();
  double* upper = h + n;
  double* right = upper + n;
  double* m = right + n;  // n + 1 entries, M[0] = M[n] = 0
  for (int32_t i = 0; i < n; i++) h[i] = p[i + 1].x - p[i].x;

  // Thomas algorithm over rows 1..n-1: h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i]
  // + h[i] M[i+1] = 6 (slope i - slope i-1).
  for (int32_t i = 1; i < n; i++) {
    double sub = i > 1 ? h[i - 1] : 0.0;
    double diagonal = 2.0 * (h[i - 1] + h[i]) - sub * upper[i - 1];
    double rhs = 6.0 * ((p[i + 1].y - p[i].y) / h[i] - (p[i].y - p[i - 1].y) / h[i - 1]);
    upper[i] = h[i] / diagonal;
    right[i] = (rhs - sub * right[i - 1]) / diagonal;
  }
  for (int32_t i = n - 1; i >= 1; i--) m[i] = right[i] - upper[i] * m[i + 1];

  if (!coefficients_.setCapacity(4 * n)) return false;
  for (int32_t i = 0; i < 4 * n; i++) (void)coefficients_.add(0.0);  // capacity reserved above
  segments_ = n;
  for (int32_t i = 0; i < n; i++) {
    a()[i] = (m[i + 1] - m[i]) / (6.0 * h[i]);
    b()[i] = m[i] / 2.0;
    c()[i] = (p[i + 1].y - p[i].y) / h[i] - (2.0 * m[i] + m[i + 1]) * h[i] / 6.0;
    d()[i] = p[i].y;
  }
  return true;
}

double CubicSpline::evaluate(double x) {
  const CurvePoint* p = points_.getItems();
  if (segments_ > 0) {
    int32_t i = lastSegment_ < segments_ ? lastSegment_ : 0;
    if (x < p[i].x) i = 0;
    while (i < segments_ - 1 && x >= p[i + 1].x) i++;
    lastSegment_ = i;
    double dx = x - p[i].x;
    return ((a()[i] * dx + b()[i]) * dx + c()[i]) * dx + d()[i];
  }
  if (points_.count() == 2) {
    double slope = (p[1].y - p[0].y) / (p[1].x - p[0].x);
    return LinearFunction(slope, p[0].y - slope * p[0].x).evaluate(x);
  }
  return x;
}

double CubicSpline::coefficient(int32_t k, int32_t segment) const {
  if (k < 0 || k > 3 || segment < 0 || segment >= segments_) return 0.0;
  return coefficients_.at(k * segments_ + segment);
}
