/*
 * Checks the interpolators that turn a normalised position into a value in a range and back. Most
 * mappings are rows of one table: a row names a kind, which is created from a freshly filled class
 * list, given a range and asked for a single point in one direction. The remaining tests build
 * interpolators directly and cover the order of the list, the state before any range is set, and
 * ranges for which the formulas would divide by zero or take an invalid logarithm.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "base/interpolators/expinterpolator.h"
#include "base/interpolators/interpolatorclasslist.h"
#include "base/interpolators/skewinterpolator.h"
#include "params/curves/bilinearinterpolator.h"
#include "params/curves/faderinterpolator.h"
#include "params/curves/gaintableinterpolator.h"
#include "params/curves/ratiointerpolator.h"
#include "params/paramslibrary.h"

namespace {

// kValue goes from position to value through getValue, kNormalized from value to position through
// getNormalized.
enum Direction { kValue, kNormalized };

struct Case {
  const char* kind;
  // Passed to setRange in this order. What factor means depends on the kind: for "skew", "exp" and
  // "bilinear" it is the value at position 0.5, while the "gaterange" rows show a table that takes
  // no notice of the range.
  float min, max, factor;
  Direction direction;
  float input;
  float expected;
  // Absolute, so it has to suit the size of the expected value; 0 demands an exact result, as at
  // end points that must be hit precisely.
  float tolerance;
};

// Points of the application's kinds after setRange, both directions.
const Case kCases[] = {
    {"skew", -84, 10, -9, kValue, 0.5f, -9.f, 1e-3f},
    {"skew", -84, 10, -9, kValue, 0.f, -84.f, 0},
    {"skew", -84, 10, -9, kValue, 1.f, 10.f, 1e-4f},
    {"skew", -84, 10, -9, kNormalized, -9.f, 0.5f, 1e-5f},
    {"fadergain", -84, 10, -9, kValue, 0.5f, -9.f, 1e-3f},
    {"exp", 0.0002f, 0.150f, 0.02f, kValue, 0.5f, 0.02f, 1e-6f},
    {"exp", 0.0002f, 0.150f, 0.02f, kValue, 0.f, 0.0002f, 1e-6f},
    {"exp", 0.0002f, 0.150f, 0.02f, kValue, 1.f, 0.150f, 1e-5f},
    {"exp", 0.0002f, 0.150f, 0.02f, kNormalized, 0.02f, 0.5f, 1e-4f},
    {"ratio", 1, 20, 2, kValue, 0.f, 1.f, 0},
    {"ratio", 1, 20, 2, kValue, 1.f, 20.f, 1e-3f},
    {"ratio", 1, 20, 2, kNormalized, 0.f, 0.f, 0},
    {"ratio", 1, 20, 2, kNormalized, 1.f, 0.f, 0},
    {"ratio", 1, 20, 2, kNormalized, 2.f, 0.5f / 0.95f, 1e-5f},
    {"bilinear", 0, 100, 10, kValue, 0.25f, 5.f, 1e-5f},
    {"bilinear", 0, 100, 10, kValue, 0.75f, 55.f, 1e-4f},
    {"bilinear", 0, 100, 10, kNormalized, 55.f, 0.75f, 1e-6f},
    {"bilinear", 0, 100, 10, kNormalized, 5.f, 0.25f, 1e-6f},
    {"fader", -96, 10, 1, kValue, 0.f, -96.f, 0},
    {"fader", -84, 10, 1, kValue, 0.f, -84.f, 0},
    {"fader", -84, 10, 1, kValue, 0.5f, -8.8679f, 1e-3f},
    {"gaterange", 0, 1, 1, kValue, 0.5f, -21.f, 1e-4f},
    {"gaterange", 0, 1, 1, kNormalized, -12.f, 0.64f, 1e-5f},
    {"metercurve", 0, 1, 1, kValue, 1.f, 3.1622777f, 1e-5f},
    {"metercurve", 0, 1, 1, kNormalized, 0.f, 0.f, 0},
    {"metercurve", 0, 1, 1, kNormalized, 1.f, 0.76f, 1e-6f},
    {"fadercurve", 0, 1, 1, kValue, 0.f, 6.309573e-8f, 1e-12f},
};

class InterpolatorKinds : public ::testing::TestWithParam<Case> {};

TEST_P(InterpolatorKinds, MapsPoints) {
  // A list of its own for each case, so no row depends on what another one registered.
  Core::InterpolatorClassList list;
  ParamsLibrary::registerInterpolators(list);
  const Case& c = GetParam();
  std::unique_ptr<Core::Interpolator> i = list.createInterpolator(c.kind);
  ASSERT_TRUE(i);
  EXPECT_STREQ(i->getName(), c.kind);
  i->setRange(c.min, c.max, c.factor);
  // Bilinear 0..100 with middle 10 runs 0..10 in the lower half and 10..100 in the upper, so 0.75
  // gives 10 + 0.5 * 90 = 55. Ratio is linear in the reciprocal: for 1..20 the value 2 lies at (1
  // - 1/2) / (1 - 1/20) = 0.5 / 0.95.
  float got = c.direction == kValue ? i->getValue(c.input) : i->getNormalized(c.input);
  EXPECT_NEAR(got, c.expected, c.tolerance) << c.kind << " " << c.input;
}

// A number as a test name may hold it: "m84", "0p5".
std::string nameOf(float x) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(x));
  std::string name;
  // Test names may hold only letters, digits and underscores, so the minus sign and the decimal
  // point are replaced.
  for (const char* c = text; *c; ++c) name += *c == '-' ? 'm' : *c == '.' ? 'p' : *c;
  return name;
}

// Named by what a case computes, so a failure names the same case after
// rows are added or moved: "skew_from_m84_valueAt_0p5".
INSTANTIATE_TEST_SUITE_P(Table, InterpolatorKinds, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           const Case& c = info.param;
                           // Names must be unique or GoogleTest stops at start-up. Max, factor and
                           // expected value are not part of the name, so two rows must differ in
                           // kind, min, direction or input.
                           return std::string(c.kind) + "_from_" + nameOf(c.min) +
                                  (c.direction == kValue ? "_valueAt_" : "_normalizedOf_") + nameOf(c.input);
                         });

TEST(InterpolatorKindList, AppendsTheApplicationKindsAfterTheBuiltInOnes) {
  Core::InterpolatorClassList list;
  ParamsLibrary::registerInterpolators(list);
  const char* expected[] = {"linear",   "linrev", "log",       "zoom",      "skew",       "exp",       "ratio",
                            "bilinear", "fader",  "fadergain", "gaterange", "fadercurve", "metercurve"};
  // Four built-in kinds plus nine from this library; asserted first, so that the loop does not run
  // past a shorter list.
  ASSERT_EQ(list.count(), 13);
  for (int i = 0; i < 13; ++i) EXPECT_STREQ(list.at(i).name, expected[i]);
}

TEST(InterpolatorKindList, AFreshListKnowsOnlyTheBuiltInKinds) {
  // What the simulator sees: nothing of this library enters a list by itself.
  Core::InterpolatorClassList list;
  EXPECT_EQ(list.count(), 4);
  EXPECT_FALSE(list.createInterpolator("skew"));
}

TEST(InterpolatorKinds, StartStates) {
  SkewInterpolator skew;
  EXPECT_FLOAT_EQ(skew.getMin(), 0.1f);
  EXPECT_FLOAT_EQ(skew.getMax(), 10.f);
  EXPECT_FLOAT_EQ(skew.getValue(0.5f), 0.5f);  // the embedded 0..1 power law
  ExpInterpolator exp;
  // Both figures fit an exponential through 0, 0.1 and 1: its scale is 0.1 * 0.1 / (1 - 2 * 0.1) =
  // 0.0125.
  EXPECT_NEAR(exp.getValue(0.5f), 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(exp.getScale(), 0.0125f);
  RatioInterpolator ratio;
  EXPECT_NEAR(ratio.getValue(1.f), 20.f, 1e-3f);
  BilinearInterpolator bilinear;
  EXPECT_FLOAT_EQ(bilinear.getSplit(), 0.5f);
  // With the split at 0.5 both segments have the same slope, so the start state is a straight
  // line.
  EXPECT_FLOAT_EQ(bilinear.getValue(0.25f), 0.25f);
}

TEST(InterpolatorKinds, ExpKeepsItsCoefficientsForRangesItCannotUse) {
  ExpInterpolator exp;
  exp.setRange(0.0002f, 0.150f, 0.02f);
  float before = exp.getValue(0.5f);
  // An exponential through three points divides by max - 2 * mid + min, which is 1 - 1 + 0 = 0
  // here. The call must keep the earlier coefficients, so the midpoint stays where the valid range
  // put it.
  exp.setRange(0.f, 1.f, 0.5f);  // halfway
  EXPECT_FLOAT_EQ(exp.getValue(0.5f), before);
  exp.setRange(0.f, 1.f, 1.f);  // mid on the edge
  EXPECT_FLOAT_EQ(exp.getValue(0.5f), before);
  exp.setRange(5.f, 5.f, 5.f);  // empty
  EXPECT_FLOAT_EQ(exp.getValue(0.5f), before);
  // A value far below the range would make the logarithm's argument negative; the result has to
  // stay finite.
  EXPECT_TRUE(std::isfinite(exp.getNormalized(-100.f)));
}

TEST(InterpolatorKinds, SkewGuardsDegenerateRanges) {
  struct Range {
    float min, max, mid;
  };
  // In order: empty, reversed, middle on the minimum, middle on the maximum, above it, below the
  // minimum. None has a usable power law, so each falls back to factor 1, a straight line.
  const Range ranges[] = {{5, 5, 5}, {10, 0, 5}, {0, 10, 0}, {0, 10, 10}, {0, 10, 20}, {0, 10, -3}};
  for (const Range& r : ranges) {
    SkewInterpolator skew;
    skew.setRange(r.min, r.max, r.mid);
    EXPECT_FLOAT_EQ(skew.getZoom().getFactor(), 1.f) << r.min << " " << r.max << " " << r.mid;
    for (float x : {0.f, 0.3f, 1.f}) {
      EXPECT_TRUE(std::isfinite(skew.getValue(x)));
      EXPECT_TRUE(std::isfinite(skew.getNormalized(x)));
    }
  }
  SkewInterpolator straight;
  straight.setRange(0, 10, 20);
  EXPECT_NEAR(straight.getValue(0.5f), 5.f, 1e-5f);
}

TEST(InterpolatorKinds, RatioRefusesARangeThatTouchesZero) {
  RatioInterpolator ratio;
  ratio.setRange(1, 20, 2);
  for (float lo : {0.f, 1.f}) {
    for (float hi : {0.f, 20.f}) {
      // Skips the one valid pair, 1..20, and leaves 0..0, 0..20 and 1..0.
      if (lo != 0.f && hi != 0.f) continue;
      // A copy, so each refused range is tried against the same valid 1..20 state.
      RatioInterpolator r = ratio;
      r.setRange(lo, hi, 2);
      // The refusal covers the whole call: with 0..20 the valid upper bound is not taken over
      // alone.
      EXPECT_FLOAT_EQ(r.getMin(), 1.f);
      EXPECT_FLOAT_EQ(r.getMax(), 20.f);
      EXPECT_NEAR(r.getValue(1.f), 20.f, 1e-3f);
      EXPECT_TRUE(std::isfinite(r.getNormalized(3.f)));
    }
  }
  RatioInterpolator same;
  same.setRange(4, 4, 1);  // empty but defined
  EXPECT_TRUE(std::isfinite(same.getValue(0.5f)));
}

TEST(InterpolatorKinds, BilinearFlatSegmentsStayFinite) {
  BilinearInterpolator b;
  b.setRange(0, 100, 100);  // upper segment flat
  // All positions from 0.5 to 1 give 100, so the inverse has no single answer and would divide by
  // a zero height; it returns the split.
  EXPECT_FLOAT_EQ(b.getNormalized(100.f), 0.5f);
  b.setRange(0, 100, 0);  // lower segment flat
  EXPECT_FLOAT_EQ(b.getNormalized(0.f), 0.5f);
  EXPECT_FLOAT_EQ(b.getValue(0.f), 0.f);
}

TEST(InterpolatorKinds, FaderKeepsItsTableForOtherRanges) {
  FaderInterpolator f;
  f.setName("fader");
  f.setRange(-96, 10, 1);
  // Compares pointers: the range selects one of the fixed tables. -96..10 picks kTableB and
  // -84..10 picks kTableA, while another range such as -50..10 keeps the current table and changes
  // only the bounds.
  EXPECT_EQ(f.getPoints(), FaderInterpolator::kTableB);
  EXPECT_STREQ(f.getName(), "fader");
  f.setRange(-50, 10, 1);
  EXPECT_EQ(f.getPoints(), FaderInterpolator::kTableB);
  EXPECT_FLOAT_EQ(f.getMin(), -50.f);
  f.setRange(-84, 10, 1);
  EXPECT_EQ(f.getPoints(), FaderInterpolator::kTableA);
}

TEST(InterpolatorKinds, GainTableEmptyRangeAndSilence) {
  GainTableInterpolator g;
  EXPECT_FLOAT_EQ(g.getNormalized(1e-9f), 0.f);
  // Comparisons with NaN are false, so a simple check for small values would let it through to the
  // table search.
  EXPECT_FLOAT_EQ(g.getNormalized(std::nanf("")), 0.f);
  // 0.52 is the -10 dB position, and 10^(-10 / 20) = 0.3162.
  EXPECT_NEAR(g.getValue(0.52f), 0.31622776f, 1e-6f);
}

}  // namespace
