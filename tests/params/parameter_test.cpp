/*
 * Checks what a single parameter does with a value: how it converts and limits it, whom it tells,
 * and what survives cloning or the death of a controller. Two listeners are kept apart throughout.
 * The controller gets a direct paramChanged call when a setter's update argument is true, while
 * observers hear "changed" through the run loop, so pump() has to run before a Recorder is checked
 * for it. Further tests cover formatting, the script interface and creation by class name, and the
 * last part checks that shapes shared between parameters cannot be altered or leave a name
 * dangling.
 */
#include "params/parameters/parameter.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "paramfixtures.h"
#include "params/curves/concavecurve.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/intparam.h"
#include "params/parameters/paramshape.h"
#include "params/parameters/stringparam.h"

namespace {

using ParamFlags::kBipolar;
using ParamFlags::kReversed;

class ParameterTest : public ParamTest {};

// getValue fills the Variant it is given and hands it back, which allows the chained read.
int64_t valueOf(const IParameter& p) {
  Variant v;
  return p.getValue(v).asInt64();
}

TEST_F(ParameterTest, UnchangedValueSignalsOnlyWithSignalAlways) {
  TestController controller;
  Recorder recorder;
  auto p = makeObject<Parameter>("p");
  p->setController(controller.asController(), 7);
  recorder.watch(*p);

  // Even an explicit update request is dropped when the value does not change.
  p->setValue(Variant(0), true);  // already off
  pump();
  EXPECT_TRUE(recorder.heard.empty());
  EXPECT_TRUE(controller.changedValues.empty());

  p->setFlag(ParamFlags::kSignalAlways, true);
  p->setValue(Variant(0), false);
  p->setValue(Variant(0), true);
  pump();
  // Both calls signal and the two messages are not merged into one, but only the second asked for
  // an update, so the controller has one entry.
  EXPECT_EQ(recorder.count("changed"), 2);
  EXPECT_EQ(controller.changedValues.size(), 1u);

  p->setValue(Variant(1), false);  // a device value: observers only
  pump();
  EXPECT_EQ(recorder.count("changed"), 3);
  EXPECT_EQ(controller.changedValues.size(), 1u);
  EXPECT_EQ(p->getTag(), 7);
}

TEST_F(ParameterTest, ToggleConversions) {
  struct Case {
    Variant in;
    int64_t stored;
  };
  // Numbers are truncated, then limited to 0 and 1: 0.7 gives 0, -3 gives 0, 5 gives 1. The
  // integer 2^32 has only zeros in its low 32 bits and reads as off. The text "1" is not parsed by
  // setValue and also gives 0.
  const Case cases[] = {
      {Variant(0.7), 0}, {Variant(-3), 0},  {Variant(5), 1},    {Variant(int64_t{4294967296}), 0},
      {Variant(1.0), 1}, {Variant("1"), 0}, {Variant(-0.5), 0}, {Variant(4294967297.5), 1},
  };
  for (const Case& c : cases) {
    auto p = makeObject<Parameter>();
    // Starting from on means that a case expecting 0 passes only if the value was really written;
    // an ignored input would leave 1.
    p->setValue(Variant(1), false);
    p->setValue(c.in, false);
    String t;
    c.in.toString(t);
    EXPECT_EQ(valueOf(*p), c.stored) << toUtf8(t);
  }
  auto p = makeObject<Parameter>();
  // The position is truncated as well, so nothing below a full 1.0 switches the toggle on.
  p->setNormalized(0.99f, false);
  EXPECT_EQ(valueOf(*p), 0);
  p->setNormalized(1.0f, false);
  EXPECT_EQ(valueOf(*p), 1);
  for (const char* s : {"2", "0", "1"}) p->fromString(String(s), false);
  EXPECT_EQ(valueOf(*p), 1);
  // Text is not limited as numbers are: Variant(5) switches the toggle on, but the text "2"
  // switches it off.
  p->fromString(String("2"), false);
  EXPECT_EQ(valueOf(*p), 0);
  p->setDefault(Variant(0.9));  // truncated: off
  Variant d;
  p->getDefault(d);
  EXPECT_EQ(d.asInt64(), 0);
  p->setDefault(Variant(int64_t{4294967296}));  // compared whole: on
  p->getDefault(d);
  EXPECT_EQ(d.asInt64(), 1);
}

TEST_F(ParameterTest, FlagsAndEnableSignals) {
  Recorder recorder;
  auto p = makeObject<Parameter>();
  recorder.watch(*p);
  p->setFlag(kBipolar, true);
  pump();
  EXPECT_EQ(recorder.count("changed"), 1);
  // The call changes nothing if one of the given bits already has the requested state, so
  // kReversed stays unset. Set flags one at a time when some may be set already.
  p->setFlag(kBipolar | kReversed, true);  // one bit already set: nothing
  EXPECT_FALSE(p->hasFlag(kReversed));
  p->setFlag(ParamFlags::kStorable, true);  // no signal for other bits
  EXPECT_TRUE(p->hasFlag(ParamFlags::kStorable));
  pump();
  EXPECT_EQ(recorder.count("changed"), 1);
  p->setFlag(kReversed, true);
  p->enable(false);
  p->enable(false);
  p->setState(3);
  p->setState(3);
  pump();
  // One for kBipolar, one for kReversed, one for the first enable(false) and one for the first
  // setState(3); the repeats add nothing.
  EXPECT_EQ(recorder.count("changed"), 4);
  EXPECT_FALSE(p->isEnabled());
}

TEST_F(ParameterTest, UpdateBeforeCallsTheControllerWithTheOldValue) {
  TestController controller;
  auto p = makeObject<IntParam>(0, 10);
  p->setController(controller.asController(), 0);
  p->setFlag(ParamFlags::kUpdateBefore, true);
  p->setValue(Variant(4), true);
  // One setValue makes two calls, and the controller reads the parameter during each: 0 before the
  // change, 4 after it.
  ASSERT_EQ(controller.changedValues.size(), 2u);
  EXPECT_EQ(controller.changedValues[0].asInt64(), 0);
  EXPECT_EQ(controller.changedValues[1].asInt64(), 4);

  p->setFlag(ParamFlags::kUpdateBefore, false);
  p->setFlag(ParamFlags::kUpdateBeforeUnlessEditing, true);
  // Inside an edit bracket this flag suppresses the early call, so setting 5 adds one entry (3 in
  // all); after endEdit, setting 6 adds two (5 in all).
  p->beginEdit();
  p->setValue(Variant(5), true);
  EXPECT_EQ(controller.changedValues.size(), 3u);
  p->endEdit();
  p->setValue(Variant(6), true);
  EXPECT_EQ(controller.changedValues.size(), 5u);
  EXPECT_EQ((std::vector<bool>{true, false}), controller.edits);
}

TEST_F(ParameterTest, NotifyControllerReachesTheControllerFirstAndAtOnce) {
  std::vector<std::string> order;
  TestController controller;
  // Controller and observer write into the same vector, which makes their relative order testable.
  controller.shared = &order;
  Recorder recorder;
  recorder.shared = &order;
  recorder.prefix = "observer:";
  auto p = makeObject<FloatParam>(0, 1);
  p->setController(controller.asController(), 0);
  recorder.watch(*p);

  p->setValue(Variant(0.5), false);
  pump();
  EXPECT_EQ(order, (std::vector<std::string>{"observer:changed"}));

  order.clear();
  p->setFlag(ParamFlags::kNotifyController, true);
  // The update argument is false, so this does not come through paramChanged: the flag makes the
  // controller's own notify hear the message.
  p->setValue(Variant(0.25), false);
  EXPECT_EQ(order, (std::vector<std::string>{"controller:changed"}));  // before the run loop
  pump();
  // No pump follows, so the range message must reach both listeners during the call, unlike
  // "changed", which the observer gets from the run loop.
  p->signalRangeChanged();
  EXPECT_EQ(order, (std::vector<std::string>{"controller:changed", "observer:changed", "controller:rangeChanged",
                                             "observer:rangeChanged"}));
}

TEST_F(ParameterTest, EditBracketAndDestroyedAreSignalledAtOnce) {
  Recorder recorder;
  auto raw = makeObject<Parameter>();
  recorder.watch(*raw);
  raw->beginEdit();
  EXPECT_TRUE(raw->hasFlag(ParamFlags::kEditing));
  raw->endEdit();
  EXPECT_FALSE(raw->hasFlag(ParamFlags::kEditing));
  // Drops the last reference. The Recorder forgets its subject on "destroyed"; otherwise its
  // destructor would try to detach from a dead object.
  raw.reset();
  // There is no pump in this test, so all three messages must have arrived synchronously.
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"beginEdit", "endEdit", "destroyed"}));
}

TEST_F(ParameterTest, HandedMessagesAreDeferred) {
  Recorder recorder;
  auto p = makeObject<Parameter>();
  recorder.watch(*p);
  // Stays in scope until after pump(), when the observer receives it.
  Message m(CString("hello"));
  p->signal(m);
  EXPECT_TRUE(recorder.heard.empty());
  pump();
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"hello"}));
}

TEST_F(ParameterTest, AssignCopiesPlainOrNormalisedValues) {
  auto a = makeObject<IntParam>(0, 10);
  auto b = makeObject<IntParam>(0, 10);
  auto f = makeObject<FloatParam>(0, 100);
  auto s = makeObject<StringParam>();
  b->setValue(Variant(3), false);
  a->assign(b.get(), false);
  EXPECT_EQ(a->getIntValue(), 3);
  f->assign(b.get(), false);  // other range: the position
  // Position 3 / 10 = 0.3 in the source range becomes 0.3 * 100 = 30 here; between the two equal
  // integer ranges above the plain 3 was copied.
  EXPECT_FLOAT_EQ(f->getDoubleValue(), 30.0);
  s->assign(b.get(), false);  // a string takes the plain value: not a text, ignored
  EXPECT_TRUE(s->getText().isEmpty());
  auto t = makeObject<StringParam>();
  t->setValue(Variant("x"), false);
  s->assign(t.get(), false);
  EXPECT_EQ(toUtf8(s->getText()), "x");
}

TEST_F(ParameterTest, CloneKeepsTagAndFlagsButNoController) {
  TestController controller;
  Recorder recorder;
  auto p = makeObject<IntParam>(0, 10, "level");
  p->setController(controller.asController(), 12);
  p->setFlag(ParamFlags::kStorable | ParamFlags::kPublic, true);
  // The clone arrives with its creation reference, which adoptReference takes over without adding
  // another.
  auto copy = adoptReference<IntParam>(static_cast<IntParam*>(p->clone()));
  EXPECT_EQ(copy->getTag(), 12);
  EXPECT_TRUE(copy->hasFlag(ParamFlags::kPublic));
  EXPECT_EQ(copy->getController(), nullptr);
  EXPECT_STREQ(copy->getName().str(), "level");
  recorder.watch(*copy);
  // Asks for an update, but the copy has no controller: its own observer hears the change and the
  // original's controller does not.
  copy->setValue(Variant(2), true);
  pump();
  EXPECT_EQ(recorder.count("changed"), 1);
  EXPECT_TRUE(controller.changedValues.empty());
}

TEST_F(ParameterTest, AParameterOutlivingItsControllerNeverCallsIt) {
  auto p = makeObject<FloatParam>(0, 1);
  auto q = makeObject<IntParam>(0, 10);
  {
    TestController controller;
    p->setController(controller.asController(), 1);
    q->setController(controller.asController(), 2);
    p->setValue(Variant(0.5), true);
    EXPECT_EQ(controller.changedValues.size(), 1u);
  }
  // The controller's death cleared the pointer in each parameter that used it, not just in the
  // last one attached.
  EXPECT_EQ(p->getController(), nullptr);
  EXPECT_EQ(q->getController(), nullptr);
  // Every road to the controller is taken; ASan reports any call into it.
  p->setFlag(ParamFlags::kNotifyController | ParamFlags::kUpdateBefore, true);
  p->setValue(Variant(0.75), true);
  p->beginEdit();
  p->endEdit();
  p->performUpdate();
  p->signalRangeChanged();
  q->increment();
  // Without a controller there is nobody to ask, and resolve answers 0.
  EXPECT_EQ(p->resolve(), 0);
  EXPECT_EQ(q->getIntValue(), 1);

  // A controller replaced by another: the old one's death leaves the new one.
  TestController second;
  {
    TestController first;
    p->setController(first.asController(), 1);
    // Moving to the second controller must also end the tie to the first, or the first one's death
    // would clear a pointer that no longer refers to it.
    p->setController(second.asController(), 1);
  }
  EXPECT_EQ(p->getController(), second.asController());
}

TEST_F(ParameterTest, NonFiniteValuesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    TestController controller;
    Recorder recorder;
    auto toggle = makeObject<Parameter>();
    auto i = makeObject<IntParam>(0, 10);
    auto f = makeObject<FloatParam>(0, 1);
    IParameter* all[] = {toggle.get(), i.get(), f.get()};
    // Set before the controller is attached, so that these changes are not recorded.
    toggle->setValue(Variant(1), false);
    i->setValue(Variant(4), false);
    f->setValue(Variant(0.5), false);
    for (IParameter* p : all) {
      p->setController(controller.asController(), 0);
      // With this flag even an unchanged value would signal, so silence below proves that the
      // input was refused and not merely found equal.
      p->setFlag(ParamFlags::kSignalAlways, true);
    }
    // Drains the setup's messages before the recorder starts to listen.
    pump();
    recorder.watch(*f);
    for (IParameter* p : all) {
      p->setValue(Variant(bad), true);
      p->setNormalized(static_cast<float>(bad), true);
      p->setDefault(Variant(bad));
      p->setMin(Variant(bad));
      p->setMax(Variant(bad));
      // A toggle reads any text but "1" as off; the number readers see the value.
      if (p != toggle.get()) p->fromString(String(std::isnan(bad) ? "nan" : (bad > 0 ? "inf" : "-inf")), true);
      Variant script[] = {Variant(bad)};
      // The second argument requests an update, so the script path too would reach the controller
      // if it accepted the value.
      Message setValue(CString("setValue"), script[0], Variant(1));
      Variant result;
      static_cast<Parameter*>(p)->invokeMethod(result, setValue);
    }
    pump();
    // The old values, both limits and the default must all be intact after every setter has been
    // tried.
    EXPECT_EQ(valueOf(*toggle), 1);
    EXPECT_EQ(i->getIntValue(), 4);
    EXPECT_EQ(f->getDoubleValue(), 0.5);
    Variant v;
    f->getMin(v);
    EXPECT_EQ(v.asDouble(), 0.0);
    f->getMax(v);
    EXPECT_EQ(v.asDouble(), 1.0);
    f->getDefault(v);
    EXPECT_EQ(v.asDouble(), 0.0);
    EXPECT_TRUE(controller.changedValues.empty());
    EXPECT_TRUE(recorder.heard.empty());
  }
}

TEST_F(ParameterTest, NormalisedRangeOfAnEmptyRangeIsZero) {
  auto f = makeObject<FloatParam>(3, 3);
  // The width is 3 - 3 = 0, so the usual division by the range has to be avoided; the result is 0
  // even for a value outside it.
  EXPECT_EQ(f->toNormalized(Variant(7.0)), 0.f);
  auto i = makeObject<IntParam>(4, 4);
  EXPECT_EQ(i->toNormalized(Variant(9)), 0.f);
  // An empty integer range still reports one step, not zero.
  EXPECT_EQ(i->getStepCount(), 1);
}

TEST_F(ParameterTest, FormattedText) {
  // Declared before the parameter, so both formatters outlive it.
  TestFormatter plain(false), normalized(true);
  auto f = makeObject<FloatParam>(0, 10);
  f->setValue(Variant(5.0), false);
  String out;
  f->toString(out);
  EXPECT_EQ(toUtf8(out), "5.00");
  f->setFormatter(plain.asFormatter());
  f->toString(out);
  EXPECT_EQ(toUtf8(out), "5 u");
  f->fromString(String("2.5"), false);
  EXPECT_EQ(f->getDoubleValue(), 2.5);
  f->setFormatter(normalized.asFormatter());
  f->toString(out);
  // 2.5 in the range 0 to 10 is position 0.25, which is what a formatter with the normalised flag
  // is given to print.
  EXPECT_EQ(toUtf8(out), "n=0.25");
  f->fromString(String("0.5"), false);  // a normalised value
  // The same flag applies when scanning: 0.5 is taken as a position and becomes 0.5 * 10 = 5.
  EXPECT_EQ(f->getDoubleValue(), 5.0);
  f->fromString(String("abc"), false);  // failed scan: nothing
  EXPECT_EQ(f->getDoubleValue(), 5.0);
  f->setFormatter(nullptr);
  // Only the creation reference is left on each, so neither replacing a formatter nor clearing it
  // leaks one.
  EXPECT_EQ(plain.getRetainCount(), 1);
  EXPECT_EQ(normalized.getRetainCount(), 1);
}

TEST_F(ParameterTest, ValueFromVariant) {
  auto i = makeObject<IntParam>(0, 10);
  auto f = makeObject<FloatParam>(0, 10);
  auto s = makeObject<StringParam>();
  // Unlike setValue on a toggle, this call parses text; text that is no number leaves the value
  // alone.
  i->setValueFromVariant(Variant("7"), false);
  EXPECT_EQ(i->getIntValue(), 7);
  i->setValueFromVariant(Variant(3.9), false);
  EXPECT_EQ(i->getIntValue(), 3);
  f->setValueFromVariant(Variant("2.5"), false);
  EXPECT_EQ(f->getDoubleValue(), 2.5);
  f->setValueFromVariant(Variant("x"), false);
  EXPECT_EQ(f->getDoubleValue(), 2.5);
  // A string parameter turns the number into text here, whereas assign from a numeric parameter
  // left it empty.
  s->setValueFromVariant(Variant(5), false);
  EXPECT_EQ(toUtf8(s->getText()), "5");
}

TEST_F(ParameterTest, ScriptingProperties) {
  auto p = makeObject<IntParam>(0, 10, "gain");
  Variant v;
  EXPECT_TRUE(p->getProperty(v, "type"));
  EXPECT_EQ(v.asInt64(), 1);
  // The type can be read but not written, and the refusal shows in the return value.
  EXPECT_FALSE(p->setProperty("type", Variant(2)));
  EXPECT_TRUE(p->setProperty("value", Variant("6")));
  EXPECT_TRUE(p->getProperty(v, "string"));
  EXPECT_EQ(toUtf8(v.asString()), "6");
  EXPECT_TRUE(p->getProperty(v, "name"));
  EXPECT_EQ(toUtf8(v.asString()), "gain");
  EXPECT_TRUE(p->setProperty("max", Variant(4)));
  // Lowering the maximum to 4 pulls the current 6 down with it.
  EXPECT_EQ(p->getIntValue(), 4);
  EXPECT_TRUE(p->setProperty("signalAlways", Variant(true)));
  EXPECT_TRUE(p->hasFlag(ParamFlags::kSignalAlways));
  // A value that is not text is accepted and empties the name; it is not converted to "3".
  EXPECT_TRUE(p->setProperty("name", Variant(3)));
  EXPECT_TRUE(p->getName().isEmpty());
  EXPECT_FALSE(p->getProperty(v, "nonesuch"));
  // Property names are case sensitive.
  EXPECT_FALSE(p->setProperty("Value", Variant(1)));
}

TEST_F(ParameterTest, ScriptingMethods) {
  TestController controller;
  auto p = makeObject<FloatParam>(0, 10);
  p->setController(controller.asController(), 0);
  Variant result;
  // Without a second argument the update is off, so the controller hears nothing.
  Message setValue(CString("setValue"), Variant("4"));
  EXPECT_TRUE(p->invokeMethod(result, setValue));
  EXPECT_EQ(p->getDoubleValue(), 4.0);
  EXPECT_TRUE(controller.changedValues.empty());
  Message setValueUpdate(CString("setValue"), Variant(5.0), Variant(0.5));  // 0.5 truncates to 0
  p->invokeMethod(result, setValueUpdate);
  EXPECT_TRUE(controller.changedValues.empty());
  Message setNormalized(CString("setNormalized"), Variant(0.25), Variant(1));
  p->invokeMethod(result, setNormalized);
  // 0.25 of the range 0 to 10 is 2.5, and the second argument of 1 lets this one call reach the
  // controller.
  EXPECT_EQ(p->getDoubleValue(), 2.5);
  EXPECT_EQ(controller.changedValues.size(), 1u);
  Message getNormalized(CString("getNormalized"));
  p->invokeMethod(result, getNormalized);
  EXPECT_DOUBLE_EQ(result.asDouble(), 0.25);

  TestFormatter formatter(false);
  Variant boxed;
  boxed.setObject(formatter.asFormatter());
  Message setFormatter(CString("setFormatter"), boxed);
  p->invokeMethod(result, setFormatter);
  EXPECT_EQ(p->getFormatter(), formatter.asFormatter());
  // An argument that is no object removes the formatter. That has to happen before the test ends:
  // the formatter is declared after p and is destroyed first.
  Message removeFormatter(CString("setFormatter"), Variant(1));
  p->invokeMethod(result, removeFormatter);
  EXPECT_EQ(p->getFormatter(), nullptr);

  Message setCurve(CString("setCurve"), Variant("log"));
  p->invokeMethod(result, setCurve);
  ASSERT_NE(p->getCurve(), nullptr);
  EXPECT_STREQ(p->getCurve()->getInterpolatorName(), "log");
  // A missing argument still counts as handled: the result becomes 0 and the curve stays. An
  // unknown curve name, further down, removes it.
  Message noArgs(CString("setCurve"));
  result = Variant(99);
  EXPECT_TRUE(p->invokeMethod(result, noArgs));
  EXPECT_EQ(result.asInt64(), 0);
  EXPECT_NE(p->getCurve(), nullptr);
  Message unknownCurve(CString("setCurve"), Variant("nonesuch"));
  p->invokeMethod(result, unknownCurve);
  EXPECT_EQ(p->getCurve(), nullptr);

  // The check accepts a base class of the actual FloatParam, but not a sibling such as IntParam.
  Message isType(CString("isType"), Variant("Parameter"));
  p->invokeMethod(result, isType);
  EXPECT_TRUE(result.asBool());
  Message notType(CString("isType"), Variant("IntParam"));
  p->invokeMethod(result, notType);
  EXPECT_FALSE(result.asBool());
  Message other(CString("explode"));
  EXPECT_FALSE(p->invokeMethod(result, other));
}

TEST_F(ParameterTest, ResolveAsksTheControllersResolver) {
  class ResolvingController : public TestController, public IParamResolver {
   public:
    // Offers the extra interface first and leaves the rest to the base class; resolve can then
    // find the resolver through the controller it holds.
    tresult queryInterface(const UID& iid, void** out) override {
      return provideInterface<IParamResolver>(this, iid, out) ? kResultOk : TestController::queryInterface(iid, out);
    }
    // Both inherited interfaces must share the single count kept by Object.
    DELEGATE_REFCOUNT(Object)
    int32_t resolveParameter(IParameter* p) override { return p->getTag() * 2; }
  };
  ResolvingController controller;
  auto p = makeObject<Parameter>();
  EXPECT_EQ(p->resolve(), 0);
  p->setController(controller.asController(), 21);
  EXPECT_EQ(p->resolve(), 42);
  // The parameter still points at the controller, yet the count is 1: it keeps no reference to it,
  // and any taken while resolving was given back.
  EXPECT_EQ(controller.getRetainCount(), 1);
}

TEST_F(ParameterTest, CreatedByClassName) {
  struct Case {
    const char* name;
    int32_t type;
    double max;
  };
  // Created by name, each class starts with a default range; the integer and float ones report 100
  // steps, the toggle and the string 1.
  for (const Case& c :
       {Case{"Parameter", 0, 1}, Case{"IntParam", 1, 100}, Case{"FloatParam", 2, 100}, Case{"StringParam", 3, 0}}) {
    ObjectReference<Object> o = ClassRegistry::instance().createObject(c.name);
    ASSERT_NE(o, nullptr) << c.name;
    auto p = queryReference<IParameter>(o->asUnknown());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getType(), c.type);
    Variant v;
    p->getMax(v);
    EXPECT_EQ(v.asDouble(), c.max);
    EXPECT_EQ(p->getStepCount(), c.type == 2 || c.type == 1 ? 100 : 1);
  }
}

}  // namespace

// Parameters of a model share their shapes: nothing handed out may change
// one, and nothing handed out may go with it.
static_assert(std::is_same_v<decltype(std::declval<const IParameter&>().getCurve()), const IParamCurve*>);
// Checked at compile time; declval supplies a parameter without creating one. Returning a
// non-const pointer would let a caller alter a formatter that other parameters use.
static_assert(std::is_same_v<decltype(std::declval<const IParameter&>().getFormatter()), const IFormatter*>);
// Shapes are shared by reference, so neither copying nor assigning one may compile.
static_assert(!std::is_copy_constructible_v<ParamShape> && !std::is_copy_assignable_v<ParamShape>);

TEST_F(ParameterTest, ANameTakenStaysWhateverShapeTheParameterTakesLater) {
  // A name no other parameter has: its shape goes as the parameter leaves it.
  auto p = makeObject<FloatParam>(0.0, 10.0, CString("a name of its own"));
  // Deliberately a reference and not a copy: the point is whether it stays valid once the
  // parameter has moved on to other shapes.
  const CString& name = p->getName();
  // Counted while p has its first shape. The three setters that follow may each give it another,
  // so an equal count at the end means that none was left behind.
  const size_t shapes = ParamShape::countLive();
  auto curve = makeObject<ConcaveCurve>();
  p->setCurve(curve->asCurve());
  p->setMax(Variant(20.0));
  p->setName(CString("renamed"));
  EXPECT_EQ(ParamShape::countLive(), shapes) << "the shapes left behind must be gone";
  // Reads the old text through the old reference, after the count has shown that no extra shape is
  // keeping it alive.
  EXPECT_STREQ(name.str(), "a name of its own");
  EXPECT_STREQ(p->getName().str(), "renamed");
}
