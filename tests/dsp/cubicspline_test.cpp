/*
 * Tests a natural cubic spline through a growing set of points. splineThrough() adds the points
 * one by one, solve() computes the coefficients, and evaluate() reads the curve. ReferenceSpline
 * solves the same problem by a different route, so an error in the spline's own method is unlikely
 * to appear in both. Adding a point makes an earlier solution invalid, and without a solution
 * evaluate() falls back to a simpler function, which the last test covers.
 */
#include "dsp/spectrum/cubicspline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/object/objectreference.h"
#include "dsp/spectrum/linearfunction.h"

namespace {

// The reference takes over the new object, and the spline comes back unsolved: callers must run
// solve() before expecting a curve.
ObjectReference<CubicSpline> splineThrough(const std::vector<CurvePoint>& points) {
  auto spline = ObjectReference<CubicSpline>::adopt(new CubicSpline);
  for (const CurvePoint& p : points) EXPECT_TRUE(spline->addPoint(p));
  return spline;
}

/// The natural spline computed another way: the full system for all second
/// derivatives solved by Gaussian elimination with pivoting, evaluated in
/// the two-sided form through the neighbouring points.
class ReferenceSpline {
 public:
  // Needs points with strictly ascending x, because the equations divide by the distance between
  // neighbours, and at least two of them to evaluate.
  explicit ReferenceSpline(const std::vector<CurvePoint>& p) : p_(p), m_(p.size(), 0.0) {
    const size_t n = p.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    // The first and last rows state that the second derivative is 0 at both ends, which is what
    // makes the spline natural.
    a[0][0] = 1;
    a[n - 1][n - 1] = 1;
    // Each inner row demands that the slopes of the two neighbouring segments agree at point i.
    // For (0,0), (1,1), (2,0) the middle row reads 2/3 * M = -1 - 1, so M = -3.
    for (size_t i = 1; i + 1 < n; i++) {
      double h0 = p[i].x - p[i - 1].x, h1 = p[i + 1].x - p[i].x;
      a[i][i - 1] = h0 / 6;
      a[i][i] = (h0 + h1) / 3;
      a[i][i + 1] = h1 / 6;
      a[i][n] = (p[i + 1].y - p[i].y) / h1 - (p[i].y - p[i - 1].y) / h0;
    }
    for (size_t col = 0; col < n; col++) {
      size_t pivot = col;
      for (size_t r = col + 1; r < n; r++)
        if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
      std::swap(a[col], a[pivot]);
      // Clears the column above the pivot as well as below, which leaves a diagonal matrix, so
      // each unknown later takes just one division.
      for (size_t r = 0; r < n; r++) {
        if (r == col) continue;
        double f = a[r][col] / a[col][col];
        for (size_t k = col; k <= n; k++) a[r][k] -= f * a[col][k];
      }
    }
    for (size_t i = 0; i < n; i++) m_[i] = a[i][n] / a[i][i];
  }

  double operator()(double x) const {
    // Stops at the last segment at the latest and starts at the first, so an x outside the points
    // is evaluated with the cubic of the nearest end segment.
    size_t i = 0;
    while (i + 2 < p_.size() && x >= p_[i + 1].x) i++;
    double h = p_[i + 1].x - p_[i].x, l = p_[i + 1].x - x, r = x - p_[i].x;
    // At x = p_[i].x, r is 0 and l equals h; the two terms with m_[i] cancel and exactly p_[i].y
    // remains.
    return m_[i] * l * l * l / (6 * h) + m_[i + 1] * r * r * r / (6 * h) + (p_[i].y / h - m_[i] * h / 6) * l +
           (p_[i + 1].y / h - m_[i + 1] * h / 6) * r;
  }

 private:
  std::vector<CurvePoint> p_;
  std::vector<double> m_;
};

TEST(CubicSpline, PointsStayInAscendingOrder) {
  auto spline = splineThrough({{3, 30}, {1, 10}, {2, 20}, {2, 21}, {0, 0}});
  const PointArray& points = spline->getPoints();
  ASSERT_EQ(points.count(), 5);
  const double ys[] = {0, 10, 20, 21, 30};  // the second x of 2 goes after the first
  for (int i = 0; i < 5; i++) EXPECT_EQ(points[i].y, ys[i]) << i;
  // The array's capacity is expected to grow in steps of five.
  EXPECT_EQ(points.getCapacity() % 5, 0);
}

TEST(CubicSpline, ThreePointsGiveTheClosedForm) {
  auto spline = splineThrough({{0, 0}, {1, 1}, {2, 0}});
  ASSERT_TRUE(spline->solve());
  EXPECT_DOUBLE_EQ(spline->coefficient(1, 1), -1.5);  // b[1] = M[1] / 2, M[1] = -3
  // Half the second derivative at the first point, 0 at a natural end.
  EXPECT_DOUBLE_EQ(spline->coefficient(1, 0), 0.0);
  EXPECT_DOUBLE_EQ(spline->evaluate(1), 1.0);
  // With M = 0 and -3 at the ends of the segment: -3 * 0.125 / 6 + (1 + 0.5) * 0.5 = -0.0625 +
  // 0.75 = 0.6875. The curve is symmetric, so 1.5 gives the same.
  EXPECT_DOUBLE_EQ(spline->evaluate(0.5), 0.6875);
  EXPECT_DOUBLE_EQ(spline->evaluate(1.5), 0.6875);
  EXPECT_DOUBLE_EQ(spline->evaluate(0.5), 0.6875);  // the search restarts for a smaller x
}

TEST(CubicSpline, MatchesAnIndependentNaturalSpline) {
  const std::vector<std::vector<CurvePoint>> sets = {
      {{0, 0}, {1, 2}, {2, -1}, {3, 4}},
      {{20, -3}, {45, 2.5}, {100, 7}, {180, 1}, {400, 9.5}, {1000, -4}},
      {{-1, 1}, {-0.5, 0.25}, {0, 0}, {0.25, 0.0625}, {2, 4}, {2.5, 6.25}, {4, 16}},
  };
  for (const auto& points : sets) {
    auto spline = splineThrough(points);
    ASSERT_TRUE(spline->solve());
    ReferenceSpline reference(points);
    const double lo = points.front().x, hi = points.back().x, span = hi - lo;
    // Left to right as a painter sweeps, then right to left, both past the
    // ends, where the end segments extend.
    for (int k = -10; k <= 110; k++) {
      double x = lo + span * k / 100.0;
      // The tolerance scales with the value, since the end cubics grow quickly outside the points.
      EXPECT_NEAR(spline->evaluate(x), reference(x), 1e-9 * (1 + std::fabs(reference(x)))) << x;
    }
    // Going left, each x is smaller than the one before, so a search that continued from the last
    // segment would pick the wrong one.
    for (int k = 110; k >= -10; k -= 7) {
      double x = lo + span * k / 100.0;
      EXPECT_NEAR(spline->evaluate(x), reference(x), 1e-9 * (1 + std::fabs(reference(x)))) << x;
    }
    for (const CurvePoint& p : points) EXPECT_NEAR(spline->evaluate(p.x), p.y, 1e-9);
  }
}

TEST(CubicSpline, FewPointsAndUnsolvedSplines) {
  auto empty = splineThrough({});
  // With fewer than two points the result is x itself, whether or not solve() was called.
  EXPECT_EQ(empty->evaluate(3.5), 3.5);
  auto one = splineThrough({{1, 5}});
  EXPECT_TRUE(one->solve());
  EXPECT_EQ(one->evaluate(3.5), 3.5);

  auto two = splineThrough({{1, 1}, {3, 5}});  // y = 2x - 1, beyond the points too
  EXPECT_TRUE(two->solve());
  // Two points need no coefficients: solve() succeeds, isSolved() stays false, and evaluate() uses
  // the straight line through both.
  EXPECT_FALSE(two->isSolved());
  EXPECT_DOUBLE_EQ(two->evaluate(-1), -3);
  EXPECT_DOUBLE_EQ(two->evaluate(10), 19);

  // A point added after a solve drops the old coefficients until the next.
  auto spline = splineThrough({{0, 0}, {1, 1}, {2, 0}});
  ASSERT_TRUE(spline->solve());
  ASSERT_TRUE(spline->addPoint({3, 2}));
  EXPECT_FALSE(spline->isSolved());
  // Back to returning x, even though three of the four points had been solved before.
  EXPECT_EQ(spline->evaluate(2.5), 2.5);
  ASSERT_TRUE(spline->solve());
  EXPECT_DOUBLE_EQ(spline->evaluate(3), 2.0);

  LinearFunction line;
  EXPECT_EQ(line.evaluate(4.25), 4.25);
}

}  // namespace
