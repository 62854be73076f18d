/*
 * Checks the curves that map a control position in 0..1 to a normalised value and back, some built
 * directly and others created by name through the shared registry. A created curve arrives as a
 * counted IParamCurve reference; from there the tests query it for optional interfaces such as
 * scale marks or a gain law, or cast it to its concrete class to set a range. Registration has to
 * run before a lookup by name, so the fixture does it in its set-up. The last test covers the text
 * form of decibel values and needs no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/interpolators/interpolatorclasslist.h"
#include "base/interpolators/skewinterpolator.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/curves/concavecurve.h"
#include "params/curves/convexcurve.h"
#include "params/curves/fadergaincurve.h"
#include "params/curves/faderinterpolator.h"
#include "params/curves/faderscalecurve.h"
#include "params/curves/formatgaindb.h"
#include "params/curves/igainlaw.h"
#include "params/curves/interpolatorcurve.h"
#include "params/curves/iscalemarks.h"
#include "params/curves/paramcurveregistry.h"
#include "testlibraries.h"

namespace {

class Curves : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, while the registry is one shared instance, so repeated
  // calls must leave the first three entries where RegistryOrderAndOutOfRangeEntries expects them.
  void SetUp() override { registerTestLibraries(); }
  ParamCurveRegistry& registry() { return ParamCurveRegistry::instance(); }
};

TEST_F(Curves, SquaredLaws) {
  // The concave law squares the position: 0.5 * 0.5 = 0.25, and the way back is the square root.
  ConcaveCurve concave;
  EXPECT_DOUBLE_EQ(concave.positionToNormalized(0.5), 0.25);
  EXPECT_DOUBLE_EQ(concave.normalizedToPosition(0.25), 0.5);
  // The convex law is the mirrored square: 1 - (1 - 0.5)^2 = 0.75.
  ConvexCurve convex;
  EXPECT_DOUBLE_EQ(convex.positionToNormalized(0.5), 0.75);
  EXPECT_DOUBLE_EQ(convex.normalizedToPosition(0.75), 0.5);
  // The arguments are from, to and start: the distance from 0.2 to 0.5, applied at 0.9, would pass
  // the end of the travel.
  EXPECT_DOUBLE_EQ(convex.movePosition(0.2, 0.5, 0.9), 1.0);  // clamped
  EXPECT_DOUBLE_EQ(convex.movePosition(0.5, 0.2, 0.5), 0.2);
  EXPECT_EQ(convex.getInterpolatorName(), nullptr);
}

TEST_F(Curves, CreateByNameFallsBackToInterpolatorClasses) {
  ObjectReference<IParamCurve> log = registry().createCurve("log");
  ASSERT_TRUE(log);
  EXPECT_STREQ(log->getInterpolatorName(), "log");
  // A failed lookup gives an empty reference, and null or empty names are handled the same way as
  // unknown ones.
  EXPECT_FALSE(registry().createCurve("nonesuch"));
  EXPECT_FALSE(registry().createCurve(""));
  EXPECT_FALSE(registry().createCurve(nullptr));
  EXPECT_FALSE(registry().createCurve("Fader"));  // case-sensitive

  // The registered curve wins over the interpolator class of the same name.
  ObjectReference<IParamCurve> fadergain = registry().createCurve("fadergain");
  ASSERT_TRUE(fadergain);
  // Scale marks tell the two apart: the registered curve offers them, while a lookup in the class
  // list below yields a bare interpolator.
  auto marks = queryReference<IScaleMarks>(fadergain.get());
  ASSERT_NE(marks, nullptr);
  marks.reset();
  std::unique_ptr<Core::Interpolator> plain = Core::InterpolatorClassList::instance().createInterpolator("fadergain");
  ASSERT_TRUE(plain);
  // The kind "fadergain" is served by the skew class, so the name must come from the kind that was
  // asked for and not from the C++ class.
  EXPECT_NE(dynamic_cast<SkewInterpolator*>(plain.get()), nullptr);
  EXPECT_STREQ(plain->getName(), "fadergain");
}

TEST_F(Curves, RegistryOrderAndOutOfRangeEntries) {
  ParamCurveRegistry& r = registry();
  // A lower bound, because other libraries may add curves behind these three; an assertion,
  // because the next lines read those entries.
  ASSERT_GE(r.count(), 3);
  EXPECT_EQ(r.at(0).name, "fadercurve");
  EXPECT_EQ(r.at(1).name, "fader");
  EXPECT_EQ(r.at(2).name, "fadergain");
  // An index outside the list gives an empty entry with no name and no factory.
  EXPECT_TRUE(r.at(-1).name.isEmpty());
  EXPECT_EQ(r.at(r.count()).create, nullptr);

  Core::InterpolatorClassList classes;
  // A separate registry keeps the refused registrations below away from the shared instance.
  ParamCurveRegistry own(classes);
  // The cast gives the lambda the return type of a factory, so only the empty name can be the
  // reason for the refusal.
  EXPECT_FALSE(own.registerCurve("", [] { return static_cast<IParamCurve*>(nullptr); }));
  EXPECT_FALSE(own.registerCurve("x", nullptr));
  EXPECT_EQ(own.count(), 0);
}

TEST_F(Curves, InterpolatorCurveMapsThroughTheRange) {
  ObjectReference<IParamCurve> skew = registry().createCurve("skew");
  ASSERT_TRUE(skew);
  auto* curve = unknownCast<InterpolatorCurve>(skew.get());
  ASSERT_NE(curve, nullptr);
  // The third argument is the value that belongs at the middle position, here -9 for 0.5.
  curve->setRange(-84, 10, -9);
  // Normalised value of -9 in -84..10 lands at position 0.5.
  double n = (-9.0 + 84.0) / 94.0;
  EXPECT_NEAR(skew->normalizedToPosition(n), 0.5, 1e-5);
  EXPECT_NEAR(skew->positionToNormalized(0.5), n, 1e-5);
  // From and to are equal, so the distance is zero and the start position must survive the trip
  // through the curve and back.
  EXPECT_NEAR(skew->movePosition(0.5, 0.5, 0.3), 0.3, 1e-5);

  // A table kind ignores the range: the companion spans the table.
  ObjectReference<IParamCurve> gate = registry().createCurve("gaterange");
  auto* g = unknownCast<InterpolatorCurve>(gate.get());
  ASSERT_NE(g, nullptr);
  g->setRange(0, 1, 1);
  EXPECT_FLOAT_EQ(g->getLinear()->getMin(), -84.f);
  EXPECT_FLOAT_EQ(g->getLinear()->getMax(), 0.f);

  // Not an interpolator curve: the cast gives null.
  ConcaveCurve concave;
  EXPECT_EQ(unknownCast<InterpolatorCurve>(concave.asCurve()), nullptr);
}

TEST_F(Curves, InterpolatorCurveWithoutInterpolator) {
  ObjectReference<Object> made = InterpolatorCurve::kClassInfo.createObject();  // the class factory
  // An object from the class factory has no interpolator yet. Both mappings then answer 0, a move
  // is plain addition in position (0.5 + 0.2 = 0.7), and setRange must tolerate the missing
  // interpolator.
  ASSERT_NE(made, nullptr);
  auto* curve = static_cast<InterpolatorCurve*>(made.get());
  EXPECT_EQ(curve->positionToNormalized(0.7), 0.0);
  EXPECT_EQ(curve->normalizedToPosition(0.7), 0.0);
  EXPECT_DOUBLE_EQ(curve->movePosition(0.1, 0.3, 0.5), 0.7);
  EXPECT_EQ(curve->getInterpolatorName(), nullptr);
  curve->setRange(0, 1, 1);
}

TEST_F(Curves, ClonesOwnTheirOwnInterpolators) {
  ObjectReference<IParamCurve> fader = registry().createCurve("fader");
  auto* original = unknownCast<InterpolatorCurve>(fader.get());
  ASSERT_NE(original, nullptr);
  original->setRange(-96, 10, 1);
  // clone() hands over one reference as a raw pointer, which the explicit release() below gives
  // back.
  Object* copy = original->clone();
  auto* clone = unknownCast<InterpolatorCurve>(static_cast<ParamCurve*>(copy)->asCurve());
  ASSERT_NE(clone, nullptr);
  // Two curves sharing one interpolator would both delete it, and a range set on one would alter
  // the other.
  EXPECT_NE(clone->getInterpolator(), original->getInterpolator());
  EXPECT_STREQ(clone->getInterpolatorName(), "fader");
  EXPECT_FLOAT_EQ(clone->getInterpolator()->getValue(0.f), -96.f);
  auto marks = queryReference<IScaleMarks>(static_cast<ParamCurve*>(copy)->asCurve());
  EXPECT_NE(marks, nullptr);  // still a scale curve
  // Dropped before the release, so that release() gives up the last reference and the copy is
  // destroyed there.
  marks.reset();
  copy->release();  // the original stays whole (ASan would report a double delete)
  EXPECT_FLOAT_EQ(original->getInterpolator()->getValue(1.f), 10.f);

  std::unique_ptr<Core::Interpolator> exp = Core::InterpolatorClassList::instance().createInterpolator("exp");
  exp->setRange(0.0002f, 0.150f, 0.02f);
  InterpolatorCurve expCurve(std::move(exp));
  InterpolatorCurve expCopy(expCurve);
  // The midpoint depends on the exponential's coefficients, so equal results show that the copy
  // carried them over and not just the end points.
  EXPECT_FLOAT_EQ(expCopy.getInterpolator()->getValue(0.5f), expCurve.getInterpolator()->getValue(0.5f));
}

TEST_F(Curves, FaderGainCurveMapping) {
  ObjectReference<IParamCurve> fc = registry().createCurve("fadercurve");
  ASSERT_TRUE(fc);
  EXPECT_NEAR(fc->normalizedToPosition(FaderGainCurve::kGainScale), 0.76, 1e-6);
  EXPECT_NEAR(fc->positionToNormalized(1.0), 1.0, 1e-6);
  EXPECT_EQ(fc->positionToNormalized(0.0), 0.0);
  EXPECT_EQ(fc->normalizedToPosition(0.0), 0.0);
  EXPECT_EQ(fc->getInterpolatorName(), nullptr);
  // Moving by the distance from -10 dB to 0 dB, starting at -20 dB, ends at -10 dB.
  FaderGainCurve law;
  double pm10 = 0.52, p0 = 0.76;
  // The stretch from -40 to -10 dB covers positions 0.16 to 0.52, so -20 dB sits at 20 / 30 * 0.36
  // + 0.16 = 0.40. Adding the position distance 0.24 would give 0.64; the expected 0.52 shows that
  // the move is made in decibels.
  double pm20 = (-20.0 + 40.0) / 30.0 * 0.36 + 0.16;
  EXPECT_NEAR(fc->movePosition(pm10, p0, pm20), pm10, 1e-6);
}

TEST_F(Curves, FaderGainLaw) {
  ObjectReference<IParamCurve> fc = registry().createCurve("fadercurve");
  auto law = queryReference<IGainLaw>(fc.get());
  ASSERT_NE(law, nullptr);
  const double s = FaderGainCurve::kGainScale;
  // This is 10^(-48 / 20), so -48 dB relative to the scale. Below it position and gain are
  // proportional: position 0.1 is the knee and 0.05 gives half its gain.
  const double knee = 0.003981071705534969;
  EXPECT_EQ(law->gainToPosition(0), 0.0);
  EXPECT_NEAR(law->gainToPosition(knee * s), 0.1, 1e-9);
  EXPECT_NEAR(law->gainToPosition(1), 1.0, 1e-9);
  EXPECT_NEAR(law->positionToGain(0.05), knee * 0.5 * s, 1e-12);
  EXPECT_NEAR(law->positionToGain(1), 1.0, 1e-7);
  // The tolerance above would accept a result just over 1; this line rules out such rounding at
  // full travel.
  EXPECT_LE(law->positionToGain(1), 1.0);
  EXPECT_NEAR(law->gainToDb(s), 0.0, 1e-6);
  // Zero gain has no logarithm, so it reads as the floor of -144 dB; in the other direction a
  // level far below the floor becomes exactly 0.
  EXPECT_EQ(law->gainToDb(0), -144.0);
  EXPECT_EQ(law->dbToGain(-200), 0.0);
  EXPECT_NEAR(law->dbToGain(0), s, 1e-12);
  String text;
  EXPECT_TRUE(law->printDb(text, -6.04));
  EXPECT_EQ(toUtf8(text), "-6.0 dB");
}

TEST_F(Curves, ScaleMarks) {
  ObjectReference<IParamCurve> fc = registry().createCurve("fadercurve");
  ObjectReference<IParamCurve> fader = registry().createCurve("fader");
  auto a = queryReference<IScaleMarks>(fc.get());
  auto b = queryReference<IScaleMarks>(fader.get());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->countMarks(1), 154);
  EXPECT_EQ(a->countMarks(0), 8);
  EXPECT_EQ(b->countMarks(1), 94);
  EXPECT_EQ(b->countMarks(2), 11);

  // An impossible position, so the refused calls below can be seen to leave it untouched.
  double pos = -1;
  String label;
  EXPECT_FALSE(a->getMark(pos, &label, 0, 8));
  EXPECT_FALSE(a->getMark(pos, &label, 0, -1));
  EXPECT_EQ(pos, -1);
  EXPECT_TRUE(a->getMark(pos, &label, 0, 5));
  EXPECT_EQ(toUtf8(label), "-6");
  // The label is optional: a null pointer asks for the position alone.
  EXPECT_TRUE(a->getMark(pos, nullptr, 1, 144));  // 0 dB fine mark
  EXPECT_NEAR(pos, 0.76, 1e-6);

  label = String();
  EXPECT_TRUE(b->getMark(pos, &label, 0, 0));
  EXPECT_EQ(pos, 0.0);
  EXPECT_EQ(toUtf8(label), "-84");

  // The 0 dB mark has a different index in each table and level: coarse index 6 follows the "-6"
  // mark at 5, and on the fine level it is 144.
  EXPECT_TRUE(a->isUnityMark(0, 6));
  EXPECT_TRUE(b->isUnityMark(0, 8));
  EXPECT_TRUE(a->isUnityMark(1, 144));
  EXPECT_FALSE(a->isUnityMark(0, 5));
  // Indices outside the table are refused rather than read.
  for (int index : {-1, 8, 1000, INT32_MIN}) EXPECT_FALSE(a->isUnityMark(0, index));
  // The fine level has 94 marks, so index 94 is the first one past the end.
  for (int index : {-1, 94, INT32_MAX}) EXPECT_FALSE(b->isUnityMark(1, index));
  a.reset();
  b.reset();
}

TEST_F(Curves, FaderScaleMarksKeepTheirTableWhenTheRangeChanges) {
  ObjectReference<IParamCurve> fader = registry().createCurve("fader");
  auto* curve = unknownCast<InterpolatorCurve>(fader.get());
  ASSERT_NE(curve, nullptr);
  curve->setRange(-96, 10, 1);
  EXPECT_FLOAT_EQ(curve->getInterpolator()->getValue(0.f), -96.f);
  auto marks = queryReference<IScaleMarks>(fader.get());
  double pos = -1;
  // The curve now starts at -96, yet the first mark is still the -84 one at position 0: marks come
  // from a fixed table and not from the range.
  EXPECT_TRUE(marks->getMark(pos, nullptr, 0, 0));  // -84 dB
  EXPECT_EQ(pos, 0.0);
  marks.reset();
  // Offering scale marks does not imply a gain law; this curve has only the former.
  EXPECT_EQ(queryReference<IGainLaw>(fader.get()), nullptr);
}

TEST(FormatGainDb, Texts) {
  struct Case {
    Variant value;
    const char* text;
  };
  // The limits matter here: -144 still prints as a number and anything lower as "-oo". 6.25 is an
  // exact tie and rounds to the even digit, a small negative keeps its sign, zero gets no plus,
  // and text counts as 0 even if it looks like a number.
  const Case cases[] = {
      {Variant(0.0), "0.0 dB"},       {Variant(6.25), "+6.2 dB"},   {Variant(int64_t{3}), "+3.0 dB"},
      {Variant(-144.0), "-144.0 dB"}, {Variant(-144.01), "-oo dB"}, {Variant(-900.0), "-oo dB"},
      {Variant("12"), "0.0 dB"},      {Variant(-0.04), "-0.0 dB"},
  };
  for (const Case& c : cases) EXPECT_EQ(toUtf8(formatGainDb(c.value)), c.text);
}

}  // namespace
