/*
 * Checks the mapping between a normalized position in 0..1 and a value in a range, both for the
 * four registered kinds and for a table of points. A list of cases drives one loop that creates
 * each kind by name, gives it a range and a factor, and compares a single conversion with a worked
 * number. The other tests cover the zoom factor and its inverse, lookup and registration by name,
 * and tables with too few points or repeated coordinates. Tests build their own class list, so
 * what one registers does not reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/interpolators/interpolatorclasslist.h"
#include "base/interpolators/tableinterpolator.h"
#include "base/interpolators/zoominterpolator.h"

namespace {

using Core::Interpolator;
using Core::InterpolatorClassList;

// kValue goes from position to value through getValue(), kNormalized from value to position
// through getNormalized().
enum Direction { kValue, kNormalized };

// A tolerance of 0 makes EXPECT_NEAR demand the exact number. Rows whose result comes out of real
// arithmetic leave room for float rounding.
struct Case {
  const char* kind;
  float min, max, factor;
  Direction direction;
  float input;
  // Worked by hand: linrev 10..20 at 0.25 is 20 - 0.25 * 10 = 17.5, log 20..20000 at 0.5 is 20 *
  // sqrt(1000) = 632.456, and zoom 0..1 with factor 2 takes 0.25 to its square root 0.5 and
  // squares 0.5 back to 0.25. An empty or reversed range answers 0 in either direction, even where
  // 0 lies outside it.
  float expected;
  float tolerance;
};

// Points of the built-in kinds, in both directions, including clamping and the guards.
const Case kCases[] = {
    {"linear", 0, 1, 1, kValue, -0.5f, 0.f, 0},
    {"linear", 0, 1, 1, kValue, 1.5f, 1.f, 0},
    {"linear", 0, 1, 1, kNormalized, 2.f, 1.f, 0},
    {"linear", -84, 10, 1, kValue, 0.5f, -37.f, 1e-5f},
    {"linear", -84, 10, 1, kNormalized, -100.f, 0.f, 0},
    {"linear", 5, 5, 1, kValue, 0.5f, 0.f, 0},
    {"linear", 10, 0, 1, kNormalized, 5.f, 0.f, 0},
    {"linrev", 10, 20, 1, kValue, 0.f, 20.f, 0},
    {"linrev", 10, 20, 1, kValue, 1.f, 10.f, 0},
    {"linrev", 10, 20, 1, kValue, -1.f, 20.f, 0},
    {"linrev", 10, 20, 1, kValue, 0.25f, 17.5f, 1e-5f},
    {"linrev", 10, 20, 1, kNormalized, 5.f, 1.f, 0},
    {"linrev", 10, 20, 1, kNormalized, 25.f, 0.f, 0},
    {"linrev", 10, 20, 1, kNormalized, 12.5f, 0.75f, 1e-6f},
    {"linrev", 20, 10, 1, kValue, 0.5f, 0.f, 0},
    {"log", 20, 20000, 1, kValue, 0.5f, 632.456f, 0.01f},
    {"log", 20, 20000, 1, kValue, 0.f, 20.f, 1e-3f},
    {"log", 20, 20000, 1, kValue, 1.f, 20000.f, 0.05f},
    {"log", 20, 20000, 1, kNormalized, 632.456f, 0.5f, 1e-5f},
    {"log", 20, 20000, 1, kNormalized, 1.f, 0.f, 1e-6f},
    {"log", 20, 20000, 1, kNormalized, 1e6f, 1.f, 1e-6f},
    {"log", 0, 1, 1, kValue, 0.5f, 0.f, 0},
    {"log", 0, 1, 1, kNormalized, 0.5f, 0.f, 0},
    {"log", -10, 10, 1, kValue, 0.5f, 0.f, 0},
    {"zoom", 0, 1, 2, kValue, 0.25f, 0.5f, 1e-6f},
    {"zoom", 0, 1, 2, kNormalized, 0.5f, 0.25f, 1e-6f},
    {"zoom", 0, 100, 2, kValue, 1.5f, 100.f, 1e-4f},
    {"zoom", 0, 100, 2, kNormalized, -5.f, 0.f, 0},
    {"zoom", 0, 1, 0, kValue, 0.25f, 0.25f, 1e-6f},  // factor 0: taken as 1, not an infinite inverse
    {"zoom", 0, 1, 0, kNormalized, 0.25f, 0.25f, 1e-6f},
    {"zoom", 0, 1, -2, kValue, 0.f, 0.f, 0},
    {"zoom", 1, 1, 2, kValue, 0.5f, 0.f, 0},
};

TEST(InterpolatorTest, BuiltInKindsMapTheirTable) {
  InterpolatorClassList list;
  for (const Case& c : kCases) {
    std::unique_ptr<Interpolator> i = list.createInterpolator(c.kind);
    // Must stop the test here, since the next line dereferences the pointer.
    ASSERT_NE(i, nullptr) << c.kind;
    i->setRange(c.min, c.max, c.factor);
    float result = c.direction == kValue ? i->getValue(c.input) : i->getNormalized(c.input);
    // Names a division by zero or a logarithm of zero as such, apart from a result that is merely
    // inexact.
    EXPECT_TRUE(std::isfinite(result)) << c.kind << " " << c.input;
    EXPECT_NEAR(result, c.expected, c.tolerance) << c.kind << " [" << c.min << ", " << c.max << "] factor " << c.factor
                                                 << (c.direction == kValue ? " value of " : " position of ") << c.input;
  }
}

// The factor and its inverse have to stay in step through every setRange(): 4 gives 0.25, and 0
// falls back to the pair 1 and 1 that a new object starts with.
TEST(InterpolatorTest, ZoomKeepsItsInverseFactor) {
  Core::ZoomInterpolator zoom;
  EXPECT_EQ(zoom.getFactor(), 1.f);
  EXPECT_EQ(zoom.getInverseFactor(), 1.f);
  zoom.setRange(0, 1, 4);
  EXPECT_EQ(zoom.getInverseFactor(), 0.25f);
  zoom.setRange(0, 1, 0);
  EXPECT_EQ(zoom.getFactor(), 1.f);
  EXPECT_EQ(zoom.getInverseFactor(), 1.f);
  // NaN compares false with everything, so a guard that only asks whether the factor is <= 0 would
  // let it through.
  zoom.setRange(0, 1, std::nanf(""));
  EXPECT_EQ(zoom.getInverseFactor(), 1.f);
}

TEST(InterpolatorClassListTest, CreatesByExactNameWithTheClassState) {
  InterpolatorClassList list;
  ASSERT_EQ(list.count(), 4);
  const char* names[] = {"linear", "linrev", "log", "zoom"};
  for (int n = 0; n < 4; n++) {
    EXPECT_STREQ(list.at(n).name, names[n]);
    std::unique_ptr<Interpolator> i = list.createInterpolator(names[n]);
    ASSERT_NE(i, nullptr);
    // EXPECT_EQ compares the two addresses, unlike EXPECT_STREQ above, which compares characters.
    EXPECT_EQ(i->getName(), list.at(n).name);  // the registered text itself
    // A new interpolator already covers 0..1 with factor 1, before any setRange().
    EXPECT_EQ(i->getMin(), 0.f);
    EXPECT_EQ(i->getMax(), 1.f);
    EXPECT_EQ(i->getFactor(), 1.f);
  }
  // A name that is empty, null, in another case or not registered gives null rather than a default
  // kind.
  EXPECT_EQ(list.createInterpolator(""), nullptr);
  EXPECT_EQ(list.createInterpolator(nullptr), nullptr);
  EXPECT_EQ(list.createInterpolator("Linear"), nullptr);
  EXPECT_EQ(list.createInterpolator("skew"), nullptr);
}

TEST(InterpolatorClassListTest, LaterRegistrationsDoNotShadowEarlierNames) {
  InterpolatorClassList list;
  // Adds nothing to the base; its separate type lets dynamic_cast tell which factory made the
  // object.
  struct Skew : Interpolator {};
  auto makeSkew = []() -> Interpolator* { return new Skew; };
  EXPECT_TRUE(list.add("skew", makeSkew));
  // A duplicate name is accepted, yet lookup still finds the built-in entry that was there first.
  EXPECT_TRUE(list.add("linear", makeSkew));
  EXPECT_FALSE(list.add("", makeSkew));
  EXPECT_FALSE(list.add("x", nullptr));
  // The temporary unique_ptr lives until the end of the statement, so the raw pointer is compared
  // while its object still exists.
  EXPECT_NE(dynamic_cast<Skew*>(list.createInterpolator("skew").get()), nullptr);
  EXPECT_EQ(dynamic_cast<Skew*>(list.createInterpolator("linear").get()), nullptr);

  // Registrations on one list never reach another (the simulator keeps its own four).
  EXPECT_EQ(InterpolatorClassList::instance().createInterpolator("skew"), nullptr);
  EXPECT_EQ(InterpolatorClassList::instance().count(), 4);
}

TEST(TableInterpolatorTest, MeterTablePoints) {
  static const Core::TableInterpolator::Point kMeter[] = {
      {0.f, -84.f}, {0.004f, -60.f}, {0.09f, -40.f}, {0.47f, -10.f}, {1.f, 10.f}};
  Core::TableInterpolator table(5, kMeter);
  // The range is taken from the values of the first and last points.
  EXPECT_EQ(table.getMin(), -84.f);
  EXPECT_EQ(table.getMax(), 10.f);
  EXPECT_EQ(table.getName(), nullptr);

  struct Point {
    Direction direction;
    float input;
    float expected;
  };
  // Values between two points lie on the straight line joining them. 0.5 falls between 0.47 and 1,
  // giving -10 + 0.03 / 0.53 * 20 = -8.8679; backwards, -25 is halfway from -40 to -10, giving
  // 0.09 + 0.19 = 0.28. Input beyond either end yields the end point.
  const Point points[] = {
      {kValue, 0.5f, -8.8679f}, {kValue, 0.f, -84.f},        {kValue, -1.f, -84.f},       {kValue, 2.f, 10.f},
      {kValue, 0.002f, -72.f},  {kValue, 0.09f, -40.f},      {kNormalized, -100.f, 0.f},  {kNormalized, 10.f, 1.f},
      {kNormalized, 50.f, 1.f}, {kNormalized, -40.f, 0.09f}, {kNormalized, -25.f, 0.28f},
  };
  for (const Point& p : points) {
    float result = p.direction == kValue ? table.getValue(p.input) : table.getNormalized(p.input);
    EXPECT_NEAR(result, p.expected, 1e-4f) << (p.direction == kValue ? "value of " : "position of ") << p.input;
  }

  table.setRange(0, 100, 3);  // the range always comes from the table
  EXPECT_EQ(table.getMax(), 10.f);
}

TEST(TableInterpolatorTest, DegenerateTablesAnswerWithoutDividingByZero) {
  Core::TableInterpolator empty(0, nullptr);
  EXPECT_EQ(empty.getValue(0.5f), 0.f);
  EXPECT_EQ(empty.getNormalized(3.f), 0.f);

  static const Core::TableInterpolator::Point kOne[] = {{0.f, 5.f}};
  Core::TableInterpolator one(1, kOne);
  // One point makes no segment, so the answer is 0 and not that point's 5.
  EXPECT_EQ(one.getValue(0.5f), 0.f);

  // Two points share position 0 and two share value 10, so one segment has no width and the next
  // no height. Position 0 answers with the first point's value, and value 10 with the first
  // position that reaches it, which is 0.
  static const Core::TableInterpolator::Point kSteps[] = {{0.f, 0.f}, {0.f, 10.f}, {0.5f, 10.f}, {1.f, 20.f}};
  Core::TableInterpolator steps(4, kSteps);
  EXPECT_EQ(steps.getValue(0.f), 0.f);
  EXPECT_NEAR(steps.getValue(0.75f), 15.f, 1e-5f);
  EXPECT_NEAR(steps.getNormalized(10.f), 0.f, 1e-6f);
  EXPECT_TRUE(std::isfinite(steps.getNormalized(10.f)));

  static const Core::TableInterpolator::Point kFlatStart[] = {{0.f, 3.f}, {0.5f, 3.f}, {1.f, 6.f}};
  Core::TableInterpolator flat(3, kFlatStart);
  EXPECT_EQ(flat.getNormalized(3.f), 0.f);
  // Past the flat part, 4.5 is halfway from 3 to 6, hence halfway from 0.5 to 1.
  EXPECT_NEAR(flat.getNormalized(4.5f), 0.75f, 1e-6f);
}

}  // namespace
