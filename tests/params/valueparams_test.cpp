/*
 * Tests integer, float and string parameters and the mapping between a normalised value and the
 * position a control displays. The cases follow a value through conversion, clamping to the range,
 * storage and notification, and check which changes reach observers and which reach the
 * controller. Signals are collected by a Recorder after pump(), while controller values are
 * recorded separately. The last part uses ParamRef, which applies curve, bipolar and reversed
 * settings on top of a parameter, and checks it in both directions.
 */
#include <cmath>

#include "core/object/objectreference.h"
#include "paramfixtures.h"
#include "params/curves/concavecurve.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/intparam.h"
#include "params/parameters/paramref.h"
#include "params/parameters/stringparam.h"

namespace {

class ValueParams : public ParamTest {};

TEST_F(ValueParams, IntConversionsAndClamping) {
  // Input becomes a 32-bit integer before it is clamped: 12.9 is limited to 10, and -0.9 loses its
  // fraction and gives 0. 4294967303 is 2^32 + 7 and keeps only its low bits, 7. Text is not
  // parsed by setValue() and counts as 0; fromString() is the way to read it.
  struct Case {
    Variant in;
    int32_t stored;
  };
  const Case cases[] = {
      {Variant(12.9), 10}, {Variant(-0.9), 0}, {Variant("7"), 0},
      {Variant(7), 7},     {Variant(-5), 0},   {Variant(int64_t{4294967303}), 7},
      {Variant(1e12), 0},
  };
  for (const Case& c : cases) {
    auto p = makeObject<IntParam>(0, 10);
    // Starts from 3 so that an expected 0 shows the input was stored and not just ignored.
    p->setValue(Variant(3), false);
    p->setValue(c.in, false);
    String t;
    c.in.toString(t);
    EXPECT_EQ(p->getIntValue(), c.stored) << toUtf8(t);
  }
  auto p = makeObject<IntParam>(0, 10);
  p->fromString(String("7"), false);
  EXPECT_EQ(p->getIntValue(), 7);
  p->fromString(String("7x"), false);
  EXPECT_EQ(p->getIntValue(), 7);
  String out;
  p->toString(out);
  EXPECT_EQ(toUtf8(out), "7");
}

TEST_F(ValueParams, IntRangeChangesReclampWithoutTheController) {
  TestController controller;
  Recorder recorder;
  auto p = makeObject<IntParam>(0, 10);
  p->setController(controller.asController(), 0);
  p->setValue(Variant(3), false);
  pump();
  recorder.watch(*p);
  p->setMin(Variant(5));
  EXPECT_EQ(p->getIntValue(), 5);
  p->setMin(Variant(5));
  pump();
  // Raising the minimum lifts the value from 3 to 5 and signals once; the repeated call changes
  // nothing.
  EXPECT_EQ(recorder.count("changed"), 1);
  p->setMax(Variant(4));  // inverted: min wins, the value stays (no signal)
  EXPECT_EQ(p->getIntValue(), 5);
  p->setMax(Variant(20));
  pump();
  // The value stays 5 here, but a changed range is worth a signal of its own.
  EXPECT_EQ(recorder.count("changed"), 2);
  EXPECT_TRUE(controller.changedValues.empty());
}

TEST_F(ValueParams, IntNormalisedValues) {
  auto p = makeObject<IntParam>(0, 3);
  Variant out;
  // Half of the range 0 to 3 is 1.5, between two steps, and 2 is the expected one.
  EXPECT_EQ(p->fromNormalized(out, 0.5f).asInt64(), 2);
  EXPECT_EQ(p->toNormalized(Variant(2)), 2.f / 3.f);
  EXPECT_EQ(p->getStepCount(), 3);
  auto wide = makeObject<IntParam>(INT32_MIN, INT32_MAX);
  // The full span is 2^32 - 1, which does not fit into the result type, so the count is held at
  // the largest int32_t.
  EXPECT_EQ(wide->getStepCount(), INT32_MAX);
  EXPECT_FLOAT_EQ(wide->toNormalized(Variant(INT32_MAX)), 1.f);
  p->increment();
  p->increment();
  p->increment();
  p->increment();
  // Four steps from 0 in a range that ends at 3: the last one is absorbed by the limit.
  EXPECT_EQ(p->getIntValue(), 3);
  p->decrement();
  EXPECT_EQ(p->getIntValue(), 2);
}

TEST_F(ValueParams, FloatValuesAreSinglePrecision) {
  Recorder recorder;
  auto p = makeObject<FloatParam>(0, 1);
  recorder.watch(*p);
  p->setValue(Variant(0.1), false);
  // The value is narrowed to float on storing, so it reads back as 0.1f. The comparison must use
  // the narrowed number too, or setting 0.1 again would look like a change and signal twice.
  EXPECT_EQ(p->getDoubleValue(), static_cast<double>(0.1f));
  p->setValue(Variant(0.1), false);
  pump();
  EXPECT_EQ(recorder.count("changed"), 1);
  Variant out;
  // NaN and text have no usable number and become 0, while a number too large for float still ends
  // at the maximum.
  EXPECT_EQ(p->constrain(out, Variant(std::nan(""))).asDouble(), 0.0);
  EXPECT_EQ(p->constrain(out, Variant(1e300)).asDouble(), 1.0);
  EXPECT_EQ(p->constrain(out, Variant("x")).asDouble(), 0.0);

  String text1;
  p->valueToString(text1, Variant(0.5));
  EXPECT_EQ(toUtf8(text1), "0.50");
  p->fromString(String("abc"), false);
  EXPECT_EQ(p->getDoubleValue(), static_cast<double>(0.1f));
  p->fromString(String("0.75"), false);
  EXPECT_EQ(p->getDoubleValue(), 0.75);
  // A step count of 0 would leave no step size, so it is refused and the default of 100 stays.
  EXPECT_FALSE(p->setStepCount(0));
  EXPECT_EQ(p->getStepCount(), 100);
}

TEST_F(ValueParams, FloatRangeChanges) {
  TestController controller;
  Recorder recorder;
  auto p = makeObject<FloatParam>(0, 10);
  p->setController(controller.asController(), 0);
  p->setValue(Variant(3.0), false);
  pump();
  recorder.watch(*p);
  p->setMin(Variant(5));
  EXPECT_EQ(p->getDoubleValue(), 5.0);
  p->setMax(Variant(int64_t{8}));  // value inside: just "changed"
  p->setMin(Variant(5.0));         // unchanged: nothing
  pump();
  // The first setMin() moves the value to 5 and the setMax() only narrows the range, one signal
  // each.
  EXPECT_EQ(recorder.count("changed"), 2);
  EXPECT_TRUE(controller.changedValues.empty());
  p->setFlag(ParamFlags::kSignalAlways, true);
  p->setMin(Variant(4.0));  // below the value: "changed"
  p->setMax(Variant(9.0));  // above the value: "changed"
  pump();
  EXPECT_EQ(recorder.count("changed"), 4);
}

TEST_F(ValueParams, FloatStepsMoveTheDisplayPosition) {
  TestController controller;
  auto p = makeObject<FloatParam>(0, 1);
  p->setController(controller.asController(), 0);
  p->setValue(Variant(1.0), false);
  p->increment();
  EXPECT_EQ(p->getDoubleValue(), 1.0);
  // At the top of the range a step changes nothing, so the controller is not told either.
  EXPECT_TRUE(controller.changedValues.empty());

  p->setValue(Variant(0.333), false);
  p->increment();
  // Steps land on the grid of hundredths: 0.333 goes to 0.34, not to 0.343.
  EXPECT_NEAR(p->getDoubleValue(), 0.34, 1e-6);
  EXPECT_EQ(controller.changedValues.size(), 1u);
  p->decrement();
  p->decrement();
  EXPECT_NEAR(p->getDoubleValue(), 0.32, 1e-6);

  // Reversed: increment moves the display position up, so the value down.
  p->setFlag(ParamFlags::kReversed, true);
  p->increment();
  // 0.32 is displayed at 0.68; one step up gives 0.69, which is the value 0.31.
  EXPECT_NEAR(p->getDoubleValue(), 0.31, 1e-6);

  // Through a squared curve the step is one grid step of the position.
  auto q = makeObject<FloatParam>(0, 100);
  auto curve = makeObject<ConcaveCurve>();
  q->setCurve(curve->asCurve());
  // The parameter keeps its own reference, so the curve survives the loss of this one.
  curve.reset();
  q->setValue(Variant(25.0), false);  // position 0.5
  q->increment();
  // The step goes from position 0.50 to 0.51, and squaring that gives 0.2601 of the range, or
  // 26.01.
  EXPECT_NEAR(q->getDoubleValue(), 51 * 51 / 100.0, 1e-4);
  ParamRef ref(q.get());
  EXPECT_NEAR(ref.getDisplayNormalized(), 0.51, 1e-6);
}

TEST_F(ValueParams, FloatStepRetriesWhenRoundingSwallowsIt) {
  // Steps finer than the float spacing of normalised values at 0.5 (2^-24):
  // one step rounds back to 0.5, two steps reach the next float.
  auto p = makeObject<FloatParam>(0, 1);
  // One step is 2.5e-8, less than half the float spacing of about 6e-8, so it rounds away. Two
  // steps are 5e-8, more than half, and reach the next float. The upper bound of 1e-7 admits that
  // neighbour but not the one after it.
  ASSERT_TRUE(p->setStepCount(40000000));
  p->setValue(Variant(0.5), false);
  p->increment();
  EXPECT_GT(p->getDoubleValue(), 0.5);
  EXPECT_LT(p->getDoubleValue(), 0.5 + 1e-7);
}

TEST_F(ValueParams, StringValues) {
  TestController controller;
  Recorder recorder;
  auto p = makeObject<StringParam>("nick");
  p->setController(controller.asController(), 0);
  p->setFlag(ParamFlags::kSignalAlways, true);
  recorder.watch(*p);
  // A string parameter takes only text here; a number is dropped before any signal, even with
  // kSignalAlways set.
  p->setValue(Variant(int64_t{5}), true);
  pump();
  EXPECT_TRUE(recorder.heard.empty());
  EXPECT_TRUE(controller.changedValues.empty());
  p->setFlag(ParamFlags::kSignalAlways, false);
  p->setValue(Variant("ABC"), true);
  p->setValue(Variant("abc"), true);
  p->fromString(String("abc"), true);
  pump();
  // Case counts, so "ABC" to "abc" is a change, while the same "abc" through fromString() is not.
  EXPECT_EQ(recorder.count("changed"), 2);
  EXPECT_EQ(controller.changedValues.size(), 2u);
  p->setDefault(Variant(int64_t{5}));
  Variant d;
  p->getDefault(d);
  // Unlike setValue(), the default accepts a number and turns it into text.
  EXPECT_EQ(toUtf8(d.asString()), "5");
  // Text has no position in a range: the normalised value reads as 0 and setting one is ignored.
  EXPECT_EQ(p->getNormalized(), 0.f);
  p->setNormalized(0.5f, true);
  EXPECT_EQ(toUtf8(p->getText()), "abc");
  String out;
  p->valueToString(out, Variant("other"));
  // The passed value is ignored and the parameter's own text is returned.
  EXPECT_EQ(toUtf8(out), "abc");
  EXPECT_FALSE(p->canIncrement());
  p->increment();
  EXPECT_EQ(toUtf8(p->getText()), "abc");
}

TEST_F(ValueParams, ClonedStringParamKeepsItsText) {
  auto p = makeObject<StringParam>("nick");
  p->setValue(Variant("Stage left"), false);
  p->setDefault(Variant("Speaker"));
  auto copy = adoptReference<StringParam>(static_cast<StringParam*>(p->clone()));
  EXPECT_EQ(toUtf8(copy->getText()), "Stage left");
  Variant d;
  copy->getDefault(d);
  EXPECT_EQ(toUtf8(d.asString()), "Speaker");
  copy->setValue(Variant("Stage right"), false);  // the copies are independent
  EXPECT_EQ(toUtf8(p->getText()), "Stage left");
}

TEST_F(ValueParams, DisplayPositionMapping) {
  // The curve is applied before the reversal: 0.25 becomes 0.5 and then 1 - 0.5, whereas reversing
  // first would give about 0.87. With bipolar the curve works on the distance from the centre, so
  // 0.375 is as far below as 0.625 is above and maps to 0.25.
  struct Case {
    uint32_t flags;
    bool curve;
    double normalized;
    double position;
  };
  const Case cases[] = {
      {0, false, 0.25, 0.25},
      {ParamFlags::kReversed, false, 0.25, 0.75},
      {ParamFlags::kBipolar, false, 0.25, 0.25},
      {ParamFlags::kBipolar | ParamFlags::kReversed, false, 0.25, 0.75},
      {0, true, 0.25, 0.5},
      {ParamFlags::kReversed, true, 0.25, 0.5},
      {ParamFlags::kBipolar, true, 0.625, 0.75},  // |e| = 0.25 -> 0.5 above the centre
      {ParamFlags::kBipolar, true, 0.375, 0.25},
      {ParamFlags::kBipolar | ParamFlags::kReversed, true, 0.375, 0.75},
      {ParamFlags::kBipolar, false, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    auto p = makeObject<FloatParam>(0, 1);
    p->setFlag(c.flags, true);
    if (c.curve) {
      auto curve = makeObject<ConcaveCurve>();
      p->setCurve(curve->asCurve());
    }
    ParamRef ref(p.get());
    EXPECT_DOUBLE_EQ(ref.mapNormalized(c.normalized), c.position) << c.flags << " " << c.normalized;
    // Sends the position back through the inverse mapping and must arrive at the value it came
    // from; the looser tolerance allows for float storage.
    ref.setDisplayNormalized(c.position, false);
    EXPECT_NEAR(p->getDoubleValue(), c.normalized, 1e-7) << c.flags << " " << c.position;
  }
  // A reference without a parameter reads as 0 and ignores writes, so callers need no check of
  // their own.
  ParamRef none;
  EXPECT_EQ(none.getDisplayNormalized(), 0.0);
  none.setDisplayNormalized(0.5, true);
}

}  // namespace
