/*
 * Checks how parameters hold, clamp, step, format and announce their values, and how a list
 * creates and finds them. A test fills descriptor rows, lets a ParameterList build one parameter
 * from each, and then drives the parameter through its setters. Recorder objects stand in as the
 * list's owner and as observers; they log the kind numbers they are called with, and the tests
 * compare these logs with the expected order. Where a test uses an owner, it sets it on the list
 * before creating the parameters. Rows are referred to and not copied until a range changes, so
 * they are declared ahead of the lists that use them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "base/formatters/deviceformats.h"
#include "simulator/core/params/aliasparam.h"
#include "simulator/core/params/colorparam.h"
#include "simulator/core/params/listparam.h"
#include "simulator/core/params/numericparam.h"
#include "simulator/core/params/parameterlist.h"
#include "simulator/core/params/stringparam.h"
#include "tests/simulator/core/paramrecorder.h"

using namespace Core::Portable;
using ParamTest::Recorder;

namespace {

using D = ParamDescriptor;

// The argument order follows what the tests vary most and is not the order of the struct's fields:
// the default comes before the step, and the curve's middle value near the end. Unit, curve and
// string table are stored as pointers, so they must outlive the row.
ParamDescriptor row(int32_t type, const char* name, float minimum, float maximum, float defaultValue, float step,
                    uint32_t flags = 0, const char* unit = nullptr, const char* curve = nullptr,
                    const char* const* strings = nullptr, float mid = 0.f, int32_t id = 1) {
  ParamDescriptor d{};
  d.type = type;
  d.id = id;
  // The row was zero-filled above, so copying at most size - 1 characters leaves a terminating
  // NUL; a longer name is cut.
  std::strncpy(d.name, name, sizeof d.name - 1);
  d.minValue = minimum;
  d.maxValue = maximum;
  d.curveMid = mid;
  d.defaultValue = defaultValue;
  d.step = step;
  d.flags = flags;
  d.unitName = unit;
  d.curveName = curve;
  d.strings = strings;
  return d;
}

// The table has no end marker and a row carries just a pointer to it, so the number of entries has
// to come from the row's range: 0 to 3 means four.
const char* const kEqTypes[] = {"Hi Pass", "Low Shelf", "Hi Shelf", "Parametric"};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The buffer is filled with 'x' and has no NUL of its own, so the result is right only if
// getString() ends its text, also when that text is empty. A colour parameter leaves the buffer
// untouched and must not be passed here.
std::string text(const Parameter& p) {
  char buffer[256];
  std::memset(buffer, 'x', sizeof buffer);
  p.getString(buffer, sizeof buffer);
  return buffer;
}

}  // namespace

// The first character lands in the highest byte: 'P' is 0x50, 'a' 0x61, 'r' 0x72, which gives
// 0x50617261.
TEST(PortableParameter, TypeIdsAreFourCharacterCodes) {
  EXPECT_EQ(typeId("Para"), 0x50617261u);
  EXPECT_EQ(typeId("Comp"), 0x436F6D70u);
}

// The hash starts at 5381 and takes h * 33 + c for each byte, so "a" gives 177573 + 97 = 177670. A
// null name gives 0, which keeps it apart from the empty name.
TEST(PortableParameter, NameHashIsDjb2OverSignedBytes) {
  EXPECT_EQ(Parameter::hashName(nullptr), 0);
  EXPECT_EQ(Parameter::hashName(""), 5381);
  EXPECT_EQ(Parameter::hashName("a"), 5381 * 33 + 97);
  // Bytes above 127 count as negative numbers.
  EXPECT_EQ(Parameter::hashName("\xff"), 5381 * 33 - 1);
  // Long names wrap around in 32 bits rather than overflow.
  uint32_t h = 5381;
  // Computed unsigned because unsigned arithmetic wraps by definition, while overflow of a signed
  // int is undefined.
  for (const char* c = "notchbandon8_and_more"; *c; ++c) h = h * 33 + uint32_t(*c);
  EXPECT_EQ(Parameter::hashName("notchbandon8_and_more"), int32_t(h));
}

// Toggles are not rounded: 0.3 becomes 1, although the nearest whole number is 0, and -5 becomes
// 0. Integers round halves away from zero, so -2.5 gives -3 and 2.5 gives 3. Floats are clamped
// but otherwise kept.
TEST(PortableParameter, SetValueClampsAndRoundsByType) {
  struct Case {
    int32_t type;
    float minimum, maximum, input, expected;
  } cases[] = {
      {D::kToggle, 0, 1, 0.3f, 1},
      {D::kToggle, 0, 1, 0.f, 0},
      {D::kToggle, 0, 1, -5.f, 0},
      {D::kInteger, -10, 10, -2.5f, -3},
      {D::kInteger, -10, 10, 2.5f, 3},
      {D::kInteger, -10, 10, 2.49f, 2},
      {D::kInteger, -10, 10, -2.4f, -2},
      {D::kInteger, 0, 212, 300.f, 212},
      {D::kList, 0, 3, 7.f, 3},
      {D::kList, 0, 3, -1.f, 0},
      {D::kFloat, -84, 10, 3.3f, 3.3f},
      {D::kFloat, -84, 10, -100.f, -84},
      // A reversed range clamps the other way round.
      {D::kFloat, 10, -10, 20.f, 10},
      {D::kFloat, 10, -10, -20.f, -10},
      {D::kFloat, 10, -10, 4.f, 4},
  };
  for (const Case& c : cases) {
    // The default is the lower end of the range even when the range is reversed, so each parameter
    // starts inside it.
    ParamDescriptor d = row(c.type, "p", c.minimum, c.maximum, c.minimum < c.maximum ? c.minimum : c.maximum, 1);
    ParameterList list;
    Parameter* p = list.create(&d);
    ASSERT_NE(p, nullptr);
    p->setValue(c.input, false);
    EXPECT_FLOAT_EQ(p->getValue(), c.expected) << "type " << c.type << " input " << c.input;
  }
}

// A clamp alone would turn an infinity into one end of the range, so these values have to be
// refused before clamping. This holds for the value, the normalised value, both limits and the
// default.
TEST(PortableParameter, NonFiniteValuesAreRefusedAndTheOldValueKept) {
  ParamDescriptor rows[] = {
      row(D::kFloat, "f", -84, 10, 0, 0.002f),
      row(D::kInteger, "i", 0, 212, 63, 1),
      row(D::kToggle, "t", 0, 1, 1, 1),
      row(D::kList, "l", 0, 3, 2, 1, 0, nullptr, nullptr, kEqTypes),
  };
  for (const ParamDescriptor& d : rows) {
    Recorder owner, observer;
    ParameterList list;
    list.setOwner(&owner);
    list.setNotifyOwner(true);
    Parameter* p = list.create(&d);
    EXPECT_TRUE(p->addObserver(&observer));
    float before = p->getValue();
    for (float bad : {kNaN, kInf, -kInf}) {
      p->setValue(bad, true);
      p->setNormalized(bad, true);
      p->setMin(bad);
      p->setMax(bad);
      p->setDefault(bad);
      EXPECT_EQ(p->getValue(), before) << d.name;
      EXPECT_EQ(p->getMin(), d.minValue) << d.name;
      EXPECT_EQ(p->getMax(), d.maxValue) << d.name;
      EXPECT_EQ(p->getDefault(), d.defaultValue) << d.name;
    }
    // A refused call is silent, even where it was made as an edit, and it must not cost the
    // parameter its static row either.
    EXPECT_TRUE(owner.kinds.empty()) << d.name;
    EXPECT_TRUE(observer.kinds.empty()) << d.name;
    EXPECT_TRUE(p->hasStaticRow()) << d.name;
  }
}

// With the notify-owner switch on, one edit reaches the owner as 0 from beginEdit(), 2 for the
// edit, 3 for the change and 1 from endEdit(). Observers hear just the 3.
TEST(PortableParameter, ChangeNotificationOrderAndKinds) {
  ParamDescriptor d = row(D::kFloat, "volume", -84, 10, 0, 0.002f);
  Recorder owner, observer;
  ParameterList list;
  list.setOwner(&owner);
  list.setNotifyOwner(true);
  Parameter* p = list.create(&d);
  EXPECT_TRUE(p->addObserver(&observer));

  p->beginEdit();
  EXPECT_TRUE(p->isEditing());
  p->setValue(-6, true);
  p->endEdit();
  EXPECT_FALSE(p->isEditing());
  EXPECT_EQ(owner.kinds, (std::vector<int>{0, 2, 3, 1}));
  EXPECT_EQ(observer.kinds, (std::vector<int>{3}));

  owner.clear();
  observer.clear();
  // Setting what is already there counts as no change, for the value as well as for the enabled
  // state and the user value, which starts at 0.
  p->setValue(-6, true);  // no change: nothing at all
  p->setEnabled(true);
  p->setUserValue(0);
  EXPECT_TRUE(owner.kinds.empty());
  EXPECT_TRUE(observer.kinds.empty());

  p->setValue(-3, false);  // no edit: no kind 2
  p->setEnabled(false);
  p->setUserValue(7);
  EXPECT_EQ(owner.kinds, (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(observer.kinds, (std::vector<int>{3, 3, 3}));
  EXPECT_FALSE(p->isEnabled());
  EXPECT_EQ(p->getUserValue(), 7);

  // Without the notify-owner switch the owner hears only the edit kinds.
  Recorder quietOwner;
  // This list never gets setNotifyOwner(true). The edit still reaches the owner as kind 2, but
  // neither change arrives as kind 3.
  ParameterList quiet;
  quiet.setOwner(&quietOwner);
  Parameter* q = quiet.create(&d);
  q->setValue(1, true);
  q->setValue(2, false);
  EXPECT_EQ(quietOwner.kinds, (std::vector<int>{2}));
  EXPECT_EQ(q->getStateFlags() & Parameter::kNotifyOwner, 0u);
  EXPECT_NE(p->getStateFlags() & Parameter::kNotifyOwner, 0u);
}

TEST(PortableParameter, ObserversMayLeaveWhileBeingCalledAndHearDestruction) {
  // An observer that removes itself on its first call.
  struct Leaver final : Recorder {
    // Removal happens in the middle of the notification. Walking the live list by index would then
    // skip the observer that moves into the freed place, which the counts above 1 would reveal.
    void paramChanged(Parameter* parameter, int kind) override {
      Recorder::paramChanged(parameter, kind);
      parameter->removeObserver(this);
    }
  };
  for (int n : {1, 3, 64, 70}) {
    ParamDescriptor d = row(D::kInteger, "n", 0, 10, 0, 1);
    auto list = std::make_unique<ParameterList>();
    Parameter* p = list->create(&d);
    // The vector gets its full size before anyone registers, because growing it later would move
    // the observers and leave the parameter with stale pointers.
    std::vector<Leaver> leavers(static_cast<size_t>(n));
    for (Leaver& l : leavers) ASSERT_TRUE(p->addObserver(&l));
    EXPECT_FALSE(p->addObserver(&leavers[0]));  // no double registration
    p->setValue(1, false);
    EXPECT_EQ(p->countObservers(), 0) << n;
    // Exactly one call for each observer: none is skipped when others leave, and none is called
    // again after leaving.
    for (Leaver& l : leavers) EXPECT_EQ(l.kinds, (std::vector<int>{3})) << n;
  }

  // Observers hearing kind 5 from a list still meet the whole parameter.
  struct Reader : Recorder {
    void paramChanged(Parameter* parameter, int kind) override {
      Recorder::paramChanged(parameter, kind);
      // Reads the value from inside the callback, so the parameter's own data must still be intact
      // when kind 5 is sent.
      value = parameter->getValue();
    }
    float value = 0;
  } observer;
  ParamDescriptor d = row(D::kInteger, "n", 0, 10, 4, 1);
  {
    // The inner scope destroys the list while the observer is still alive; that destruction is
    // what sends kind 5.
    ParameterList list;
    EXPECT_TRUE(list.create(&d)->addObserver(&observer));
  }
  EXPECT_EQ(observer.kinds, (std::vector<int>{5}));
  EXPECT_EQ(observer.value, 4.f);
}

// A normalised value is the position within the range from 0 to 1. Without a curve it is linear:
// 0.5 of 0 to 500 is 250.
TEST(PortableParameter, NormalisedValuesLinearAndThroughCurves) {
  ParamDescriptor delay = row(D::kFloat, "delay", 0, 500, 0, 0.002f, D::kPersistent, "ms");
  ParamDescriptor flat = row(D::kFloat, "notchq1", 24, 24, 24, 0.002f);
  ParamDescriptor freq = row(D::kFloat, "eqfreq1", 20, 20000, 60, 0.002f, D::kPersistent, "freq", "log");
  ParamDescriptor skew = row(D::kFloat, "volume", -84, 10, 0, 0.002f, 0, "gain", "skew", nullptr, -9);
  ParamDescriptor reversed = row(D::kFloat, "rev", 0, 10, 0, 0.002f, 0, nullptr, "linrev");
  ParameterList list;
  Parameter* pDelay = list.create(&delay);
  Parameter* pFlat = list.create(&flat);
  Parameter* pFreq = list.create(&freq);
  Parameter* pSkew = list.create(&skew);
  Parameter* pRev = list.create(&reversed);

  pDelay->setNormalized(0.5f, false);
  EXPECT_FLOAT_EQ(pDelay->getValue(), 250.f);
  EXPECT_FLOAT_EQ(pDelay->getNormalized(), 0.5f);
  pDelay->setNormalized(1.7f, false);  // not clamped before, clamped by setValue
  EXPECT_FLOAT_EQ(pDelay->getValue(), 500.f);

  // The range has no width, so a plain division would be 0 / 0; the result is defined as 0. The 30
  // set next is clamped to 24.
  EXPECT_EQ(pFlat->getNormalized(), 0.f);
  pFlat->setValue(30, false);
  EXPECT_EQ(pFlat->getNormalized(), 0.f);

  // Log: equal ratios per equal travel; the geometric middle of 20..20000.
  EXPECT_NE(static_cast<NumericParam*>(pFreq)->getCurve(), nullptr);
  // The square root of 20 * 20000 is about 632.5, far below the linear middle of 10010.
  pFreq->setNormalized(0.5f, false);
  EXPECT_NEAR(pFreq->getValue(), std::sqrt(20.f * 20000.f), 0.05f);
  // 2000 is 100 times the minimum and the whole range spans a factor of 1000, so the position is
  // log 100 / log 1000, about 0.667.
  pFreq->setValue(2000, false);
  EXPECT_NEAR(pFreq->getNormalized(), std::log(100.f) / std::log(1000.f), 1e-5f);

  // An unregistered curve leaves the parameter linear.
  EXPECT_EQ(static_cast<NumericParam*>(pSkew)->getCurve(), nullptr);
  // Linear from -84 to 10: -84 + 0.5 * 94 = -37. The middle value of -9 in the row has no effect
  // without its curve.
  pSkew->setNormalized(0.5f, false);
  EXPECT_FLOAT_EQ(pSkew->getValue(), -37.f);

  // The reversed curve gives 1 - 2.5 / 10 = 0.75.
  pRev->setValue(2.5f, false);
  EXPECT_FLOAT_EQ(pRev->getNormalized(), 0.75f);
}

// As a float, 0.002 is slightly more than 0.002, so 1 / step comes to about 499.99997 and is cut
// to 499, not rounded to 500. A step of zero gives a count of 0 instead of a division by zero.
TEST(PortableParameter, StepCountTruncatesInSinglePrecision) {
  struct Case {
    float step;
    int expected;
  } cases[] = {{0.002f, 499}, {1.f, 1}, {0.f, 0}, {0.5f, 2}, {0.25f, 4}};
  for (const Case& c : cases) {
    ParamDescriptor d = row(D::kFloat, "f", 0, 1, 0, c.step);
    ParameterList list;
    EXPECT_EQ(list.create(&d)->getStepCount(), c.expected) << c.step;
  }
}

// Discrete types move by count * step and are then clamped: 10 less 20 stops at 0, and 9 steps up
// from list entry 1 stop at 3. A negative count reverses the direction, so increment(-2) takes 17
// to 15.
TEST(PortableParameter, SteppingDiscreteTypesByStep) {
  struct Case {
    int32_t type;
    float minimum, maximum, start, step;
    int count;
    bool up;
    float expected;
  } cases[] = {
      {D::kInteger, 0, 4096, 10, 1, 5, true, 15}, {D::kInteger, 0, 4096, 10, 1, 20, false, 0},
      {D::kToggle, 0, 1, 0, 1, 1, true, 1},       {D::kToggle, 0, 1, 1, 1, 1, false, 0},
      {D::kList, 0, 3, 1, 1, 9, true, 3},         {D::kInteger, -18, 100, 17, 1, -2, true, 15},
  };
  for (const Case& c : cases) {
    ParamDescriptor d = row(c.type, "s", c.minimum, c.maximum, c.start, c.step);
    Recorder owner;
    ParameterList list;
    list.setOwner(&owner);
    Parameter* p = list.create(&d);
    if (c.up)
      p->increment(c.count);
    else
      p->decrement(c.count);
    EXPECT_FLOAT_EQ(p->getValue(), c.expected) << c.type << " " << c.start;
    // One kind 2 for the whole call, however many steps it makes. The notify-owner switch is off,
    // so no kind 3 follows.
    EXPECT_EQ(owner.kinds, (std::vector<int>{2}));  // steps are edits
  }
}

TEST(PortableParameter, SteppingFloatsInNormalisedSpace) {
  ParamDescriptor gain = row(D::kFloat, "gain", -15, 15, 0, 0.002f);
  ParamDescriptor freq = row(D::kFloat, "freq", 20, 20000, 60, 0.002f, 0, nullptr, "log");
  Recorder owner, observer;
  ParameterList list;
  list.setOwner(&owner);
  list.setNotifyOwner(true);
  Parameter* pGain = list.create(&gain);
  Parameter* pFreq = list.create(&freq);
  EXPECT_TRUE(pGain->addObserver(&observer));

  // A step of 0.002 is a share of the range, not a value: on a range 30 wide it is 0.06, so three
  // steps from 0 give 0.18.
  pGain->increment(3);
  EXPECT_NEAR(pGain->getValue(), 3 * 0.002f * 30, 1e-4f);
  EXPECT_EQ(owner.kinds, (std::vector<int>{2, 3}));  // once for all steps
  EXPECT_EQ(observer.kinds, (std::vector<int>{3}));

  pGain->decrement(6);
  EXPECT_NEAR(pGain->getValue(), -0.18f, 1e-4f);

  // Even steps through the curve: each step moves the position, not the value.
  float n = pFreq->getNormalized();
  // Ten steps of 0.002 move the position by 0.02. Through the log curve that multiplies the
  // frequency by about 1.15, from 60 to roughly 69.
  pFreq->increment(10);
  EXPECT_NEAR(pFreq->getNormalized(), n + 0.02f, 1e-4f);

  // At the ends, or with no count, nothing happens and nobody hears of it.
  owner.clear();
  observer.clear();
  // Setting the start value is itself a change that gets logged, so the logs are cleared again
  // before the calls under test.
  pGain->setValue(15, false);
  owner.clear();
  observer.clear();
  pGain->increment(1);
  pGain->increment(0);
  pGain->decrement(-4);
  EXPECT_FLOAT_EQ(pGain->getValue(), 15.f);
  pGain->setValue(-15, false);
  owner.clear();
  observer.clear();
  pGain->decrement(2);
  EXPECT_FLOAT_EQ(pGain->getValue(), -15.f);
  EXPECT_TRUE(owner.kinds.empty());
  EXPECT_TRUE(observer.kinds.empty());

  // Stepping near the end stops at it.
  pGain->setValue(14.99f, false);
  // One step is 0.06 here, so already the first would pass 15; the value ends on the limit and not
  // beyond it.
  pGain->increment(5);
  EXPECT_FLOAT_EQ(pGain->getValue(), 15.f);
}

// The default is taken as it stands, so the integer row holds 17.9 and its text is cut to "17",
// where setValue() would have rounded to 18. Floats get two decimals, and -2.345 becomes "-2.35"
// because its nearest float lies slightly further from zero.
TEST(PortableParameter, TextWithoutFormatter) {
  ParamDescriptor rows[] = {
      row(D::kToggle, "polarity", 0, 1, 1, 1),
      row(D::kToggle, "off", 0, 1, 0, 1),
      row(D::kInteger, "contourdelay", 0, 4096, 17.9f, 1),
      row(D::kInteger, "neg", -18, 100, -7, 1),
      row(D::kFloat, "contourvolume", 0, 3.1622f, 1, 0.002f),
      row(D::kFloat, "unknownunit", -15, 15, -2.345f, 0.002f, 0, "gain"),
  };
  const char* expected[] = {"On", "Off", "17", "-7", "1.00", "-2.35"};
  ParameterList list;
  for (size_t i = 0; i < std::size(rows); i++) EXPECT_EQ(text(*list.create(&rows[i])), expected[i]) << rows[i].name;

  // Without a formatter, text is not read.
  Parameter* p = list.at(2);
  p->setString("44", true);
  EXPECT_FLOAT_EQ(p->getValue(), 17.9f);

  // The buffer size is respected.
  char small[3];
  // Three bytes hold two characters and the NUL, so "1.00" is cut to "1.".
  list.at(4)->getString(small, sizeof small);
  EXPECT_STREQ(small, "1.");
}

TEST(PortableParameter, ListTextByEntryOrIndex) {
  ParamDescriptor d = row(D::kList, "eqtype1", 0, 3, 1, 1, D::kPersistent, nullptr, nullptr, kEqTypes);
  ParameterList list;
  auto* p = static_cast<ListParam*>(list.create(&d));
  ASSERT_NE(p->cast(typeId("LPar")), nullptr);
  EXPECT_EQ(p->getEntries().count(), 4);
  EXPECT_EQ(text(*p), "Low Shelf");

  // Text is matched with the entries regardless of case, then read as a number and clamped: "7"
  // gives 3 and "-4" gives 0. Anything else, null and empty text included, leaves the value alone.
  struct Case {
    const char* input;
    float expected;
  } cases[] = {
      {"hi shelf", 2}, {"PARAMETRIC", 3}, {"7", 3}, {"-4", 0}, {"1", 1}, {"nonsense", 1}, {"", 1}, {nullptr, 1},
  };
  for (const Case& c : cases) {
    // Put back to 1 before each case, so input that is not understood shows up as an unchanged 1.
    p->setValue(1, false);
    p->setString(c.input, true);
    EXPECT_FLOAT_EQ(p->getValue(), c.expected) << (c.input ? c.input : "(null)");
  }

  // A list without a table has no entries and no text.
  ParamDescriptor bare = row(D::kList, "bare", 0, 3, 2, 1);
  auto* b = static_cast<ListParam*>(list.create(&bare));
  EXPECT_EQ(b->getEntries().count(), 0);
  EXPECT_EQ(text(*b), "");
  EXPECT_EQ(b->getEntries().at(0), nullptr);

  // "networklist": one empty entry.
  const char* const oneEmpty[] = {""};
  // A range of 0 to 0 means one entry, and an empty string still counts as an entry.
  ParamDescriptor net = row(D::kList, "networklist", 0, 0, 0, 1, 0, nullptr, nullptr, oneEmpty);
  EXPECT_EQ(static_cast<ListParam*>(list.create(&net))->getEntries().count(), 1);
}

TEST(PortableParameter, StringParamKeepsAtMost255Characters) {
  ParamDescriptor d = row(D::kString, "nickname", 0, 0, 0, 0, D::kPersistent);
  Recorder owner;
  ParameterList list;
  list.setOwner(&owner);
  list.setNotifyOwner(true);
  auto* p = static_cast<StringParam*>(list.create(&d));
  EXPECT_EQ(text(*p), "");
  EXPECT_FALSE(p->isNumeric());
  EXPECT_EQ(p->getStepCount(), 0);

  // 300 characters are cut to 255, which leaves room for a NUL in 256 bytes.
  std::string longText(300, 'k');
  p->setString(longText.c_str(), true);
  EXPECT_EQ(std::string(p->getText()), longText.substr(0, 255));
  EXPECT_EQ(owner.kinds, (std::vector<int>{2, 3}));

  owner.clear();
  // The comparison with the old text is made after cutting, so a text that differs only past
  // character 255 is no change and nobody is told.
  p->setString(longText.substr(0, 280).c_str(), true);  // same first 255: no change
  EXPECT_TRUE(owner.kinds.empty());

  char small[4];
  p->getString(small, sizeof small);
  EXPECT_STREQ(small, "kkk");

  // Numeric calls have no effect on a string parameter: its value stays 0. A null text and reset()
  // both leave it empty.
  p->setValue(3, true);
  p->increment(1);
  EXPECT_EQ(p->getValue(), 0.f);
  p->setString(nullptr, false);
  EXPECT_EQ(text(*p), "");
  p->setString("x", false);
  p->reset(false);
  EXPECT_EQ(text(*p), "");
}

TEST(PortableParameter, ColorParamHoldsAnUnsignedColour) {
  ParamDescriptor d = row(D::kColor, "led", 0, 0, 0, 0);
  Recorder owner;
  ParameterList list;
  list.setOwner(&owner);
  list.setNotifyOwner(true);
  auto* p = static_cast<ColorParam*>(list.create(&d));
  ASSERT_NE(p->cast(typeId("CPar")), nullptr);

  p->setColor(0xFF8000u, true);
  EXPECT_EQ(p->getColor(), 0xFF8000u);
  // 0xFF8000 is 16744448, below 2^24, so a float holds it exactly.
  EXPECT_FLOAT_EQ(p->getValue(), float(0xFF8000u));
  EXPECT_EQ(owner.kinds, (std::vector<int>{2, 3}));

  // 4000000000 does not fit a signed 32-bit integer but does fit an unsigned one, so the colour
  // must not pass through a signed type on its way.
  p->setValue(4000000000.f, false);
  EXPECT_EQ(p->getColor(), 4000000000u);
  owner.clear();
  // Converting a float outside the target's range to an integer is undefined in C++, so such
  // values are refused instead of clamped and the old colour stays.
  for (float bad : {kNaN, kInf, -kInf, 5e9f, -3e9f}) {
    p->setValue(bad, false);
    EXPECT_EQ(p->getColor(), 4000000000u) << bad;
  }
  EXPECT_TRUE(owner.kinds.empty());

  // A colour has no text form: getString() does not touch the buffer, not even to end it, and
  // setString() is ignored.
  char buffer[8] = "keep";
  p->getString(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "keep");
  p->setString("12", false);
  EXPECT_EQ(p->getColor(), 4000000000u);
  p->reset(false);
  EXPECT_EQ(p->getColor(), 0u);
}

TEST(PortableParameter, RangeChangesCopyTheRowFirst) {
  // The row is shared and constant, so a parameter whose range changes has to work on a copy of
  // its own.
  static const ParamDescriptor d = row(D::kFloat, "threshold", -28, 0, -10, 0.002f, D::kPersistent);
  Recorder observer, owner;
  ParameterList list;
  list.setOwner(&owner);
  Parameter* p = list.create(&d);
  EXPECT_TRUE(p->addObserver(&observer));

  // Setting the limit that already applies must neither make the copy nor notify.
  p->setMin(-28);  // unchanged: still the static row
  EXPECT_TRUE(p->hasStaticRow());
  EXPECT_TRUE(observer.kinds.empty());

  p->setMin(-20);  // below the value: observers hear kind 3
  EXPECT_FALSE(p->hasStaticRow());
  EXPECT_NE(p->getDescriptor(), &d);
  EXPECT_FLOAT_EQ(d.minValue, -28.f);
  EXPECT_FLOAT_EQ(p->getMin(), -20.f);
  EXPECT_FLOAT_EQ(p->getValue(), -10.f);
  EXPECT_EQ(observer.kinds, (std::vector<int>{3}));

  // Moving the limit also drags the value from -10 to -5, yet observers get one notification for
  // the call, not two.
  p->setMin(-5);  // above the value: the value follows, no edit
  EXPECT_FLOAT_EQ(p->getValue(), -5.f);
  // The range now runs from -5 to -6. Clamping works between the two ends whichever is larger, so
  // the value goes to -6.
  p->setMax(-6);  // below the value (the range is now reversed)
  EXPECT_FLOAT_EQ(p->getValue(), -6.f);
  p->setDefault(-7);
  EXPECT_FLOAT_EQ(p->getDefault(), -7.f);
  EXPECT_STREQ(p->getName(), "threshold");
  // One kind 3 for each of the four calls that changed something: two minimums, the maximum and
  // the default. The owner hears nothing, since none of them is an edit and its switch is off.
  EXPECT_EQ(observer.kinds, (std::vector<int>{3, 3, 3, 3}));
  EXPECT_TRUE(owner.kinds.empty());
  // The default of -7 is stored as given and is clamped when it is applied, which yields -6.
  p->reset(false);  // the default lies outside the range now: clamped
  EXPECT_FLOAT_EQ(p->getValue(), -6.f);
}

TEST(PortableParameter, AliasForwardsToItsTargetAndLetsGoWhenItDies) {
  ParamDescriptor target = row(D::kFloat, "delay", 0, 500, 0, 0.002f, D::kReadOnly);
  ParamDescriptor alias = row(D::kAlias, "alias", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, 2);
  // The target lives in a list of its own, so it can be destroyed while the alias still points to
  // it.
  auto targets = std::make_unique<ParameterList>();
  Parameter* t = targets->create(&target);
  Recorder owner, observer;
  ParameterList aliases;
  aliases.setOwner(&owner);
  aliases.setNotifyOwner(true);
  auto* a = static_cast<AliasParam*>(aliases.create(&alias));
  ASSERT_NE(a->cast(typeId("APar")), nullptr);
  EXPECT_TRUE(a->addObserver(&observer));

  // Without a target: zeros, false, empty text, no effect.
  EXPECT_EQ(a->resolve(), nullptr);
  // Without a target the write is dropped and not stored for later. Even a device write is not
  // accepted, unlike on an ordinary parameter.
  a->setValue(5, true);
  EXPECT_EQ(a->getValue(), 0.f);
  EXPECT_FALSE(a->isEnabled());
  EXPECT_EQ(text(*a), "");
  EXPECT_FALSE(a->acceptsWrite(Parameter::kDeviceWrite));

  ASSERT_TRUE(a->setTarget(t));
  EXPECT_EQ(a->resolve(), t);
  // The alias's own row has no flags; the answer comes from the target. The normalised value goes
  // through the target's range too, so 0.5 becomes 250.
  EXPECT_TRUE(a->isReadOnly());
  a->setNormalized(0.5f, false);
  EXPECT_FLOAT_EQ(t->getValue(), 250.f);
  EXPECT_FLOAT_EQ(a->getValue(), 250.f);
  EXPECT_EQ(text(*a), "250.00");

  observer.clear();
  owner.clear();
  // A change made directly on the target is passed on to the alias's observers and its owner.
  t->setValue(100, false);
  EXPECT_EQ(observer.kinds, (std::vector<int>{3}));
  EXPECT_EQ(owner.kinds, (std::vector<int>{3}));

  // An alias of the alias works; a chain back to itself is refused.
  ParamDescriptor alias2 = row(D::kAlias, "alias2", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, 3);
  auto* a2 = static_cast<AliasParam*>(aliases.create(&alias2));
  ASSERT_TRUE(a2->setTarget(a));
  EXPECT_EQ(a2->resolve(), t);
  // a2 already leads to a, so this would close a circle and following the targets would have no
  // end. The refusal leaves the former target in place.
  EXPECT_FALSE(a->setTarget(a2));
  EXPECT_FALSE(a->setTarget(a));
  EXPECT_EQ(a->getTarget(), t);

  observer.clear();
  // The alias must drop its pointer when the target goes. Its own observers hear this as a change,
  // kind 3, not as kind 5, since the alias itself lives on.
  targets.reset();  // the target dies
  EXPECT_EQ(a->getTarget(), nullptr);
  EXPECT_EQ(a->getValue(), 0.f);
  EXPECT_EQ(observer.kinds, (std::vector<int>{3}));
}

TEST(PortableParameter, ClientWritesAreRefusedForReadOnlyPrivateAndDisabled) {
  struct Case {
    uint32_t flags;
    bool disabled;
    bool client;
  } cases[] = {
      {0, false, true},
      {D::kPersistent, false, true},
      {D::kReadOnly, false, false},
      {D::kReadOnly | D::kPersistent, false, true},  // the graphic EQ's gains: settings the application writes
      {D::kPrivate, false, false},
      {0, true, false},
  };
  // Read-only alone shuts clients out, but read-only together with persistent lets them in. The
  // device side is accepted in each case, also when the parameter is private or disabled.
  for (const Case& c : cases) {
    ParamDescriptor d = row(D::kFloat, "gain1", -16, 16, 0, 0.002f, c.flags);
    ParameterList list;
    Parameter* p = list.create(&d);
    p->setEnabled(!c.disabled);
    EXPECT_EQ(p->acceptsWrite(Parameter::kClientWrite), c.client) << c.flags << c.disabled;
    EXPECT_TRUE(p->acceptsWrite(Parameter::kDeviceWrite));
    // The device side still writes read-only parameters.
    p->setValue(4, true);
    EXPECT_FLOAT_EQ(p->getValue(), 4.f);
  }
}

TEST(PortableParameterList, CreatesTheClassTheRowNames) {
  // These rows are filled in field order, which differs from row(): the curve's middle value
  // stands before the default, so "temperature_f" has middle 0 and default 63.
  static const ParamDescriptor table[] = {
      {D::kToggle, 1, "clip", 0, 1, 0, 0, 1, 0},
      {D::kInteger, 2, "temperature_f", 0, 212, 0, 63, 1, 0},
      {D::kList, 3, "contour", 0, 2, 0, 0, 1, 18, nullptr, nullptr, kEqTypes},
      {D::kFloat, 4, "volume", -84, 10, -9, 0, 0.002f, D::kPersistent},
      {D::kString, 5, "nickname", 0, 0, 0, 0, 0, D::kPersistent},
      {D::kAlias, 6, "alias", 0, 0, 0, 0, 0, D::kPrivate},
      {D::kColor, 7, "led", 0, 0, 0, 0, 0, D::kPrivate | D::kPersistent},
      {42, 8, "odd", 0, 1, 0, 0, 0.5f, 0},
  };
  // The expected class code for each row. A type number that is not known, here 42, falls back to
  // the numeric class.
  const char* expectedType[] = {"NPar", "NPar", "LPar", "NPar", "SPar", "APar", "CPar", "NPar"};
  ParameterList list;
  ASSERT_TRUE(list.createAll(table, int(std::size(table))));
  ASSERT_EQ(list.count(), 8);
  for (int i = 0; i < list.count(); i++) {
    Parameter* p = list.at(i);
    char code[5] = {};
    std::memcpy(code, expectedType[i], 4);
    EXPECT_NE(p->cast(typeId(code)), nullptr) << table[i].name;
    EXPECT_EQ(p->cast(typeId("Para")), p);
    EXPECT_EQ(p->cast(typeId("Comp")), nullptr);
    // The parameter points into the table instead of copying the row, so the table must outlive
    // the list; here it is static.
    EXPECT_EQ(p->getDescriptor(), &table[i]);
    EXPECT_EQ(p->isNumeric(), i < 4 || i == 7);
  }
  EXPECT_FLOAT_EQ(list.at(1)->getValue(), 63.f);
  // The four are contour, volume, nickname and led. The public count leaves out the two private
  // rows, alias and led.
  EXPECT_EQ(list.countPersistent(), 4);
  EXPECT_EQ(list.countPublic(), 6);
  EXPECT_TRUE(list.isSortedById());
  EXPECT_EQ(list.countNameCollisions(), 0);
  // An index outside the list gives null at both ends, and a null row creates nothing.
  EXPECT_EQ(list.at(8), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_EQ(list.create(nullptr), nullptr);
}

TEST(PortableParameterList, FindsByIdSortedOrNot) {
  // Ids as in the notch table: gaps, rising.
  ParamDescriptor sorted[] = {
      row(D::kToggle, "notchallon", 0, 1, 0, 1, 0, nullptr, nullptr, nullptr, 0, 0),
      row(D::kFloat, "notchgain1", -48, 0, 0, 0.002f, 2, nullptr, nullptr, nullptr, 0, 2),
      row(D::kFloat, "notchq1", 24, 24, 24, 0.002f, 0, nullptr, nullptr, nullptr, 0, 3),
      row(D::kToggle, "notchbandon1", 0, 1, 0, 1, 2, nullptr, nullptr, nullptr, 0, 5),
      row(D::kFloat, "notchgain2", -48, 0, 0, 0.002f, 2, nullptr, nullptr, nullptr, 0, 8),
  };
  ParameterList list;
  EXPECT_TRUE(list.createAll(sorted, 5));
  EXPECT_TRUE(list.isSortedById());
  // Because of the gaps an id is not an index: id 5 sits at position 3. The ids tried next lie
  // below, between and above those present.
  for (int id : {0, 2, 3, 5, 8}) ASSERT_NE(list.findById(id), nullptr) << id;
  EXPECT_STREQ(list.findById(5)->getName(), "notchbandon1");
  for (int id : {-1, 1, 4, 6, 9, 100}) EXPECT_EQ(list.findById(id), nullptr) << id;

  // Id 1 is appended after id 8, which breaks the rising order. A search that relies on that order
  // could miss it, so lookups must work differently from here on.
  ParamDescriptor late = row(D::kToggle, "statusled", 0, 1, 0, 1, 0, nullptr, nullptr, nullptr, 0, 1);
  EXPECT_NE(list.create(&late), nullptr);
  EXPECT_FALSE(list.isSortedById());
  EXPECT_STREQ(list.findById(1)->getName(), "statusled");
  EXPECT_STREQ(list.findById(8)->getName(), "notchgain2");
  EXPECT_EQ(list.findById(4), nullptr);

  // Clearing also resets the counts and the order flag: an empty list counts as sorted again.
  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.countPersistent(), 0);
  EXPECT_TRUE(list.isSortedById());
}

TEST(PortableParameterList, DetectsNameHashCollisionsWhenBuilt) {
  // "Ab" and "BA" have the same djb2 hash: 65 * 33 + 98 == 66 * 33 + 65.
  ASSERT_EQ(Parameter::hashName("Ab"), Parameter::hashName("BA"));
  ParamDescriptor rows[] = {
      row(D::kToggle, "Ab", 0, 1, 0, 1, 0, nullptr, nullptr, nullptr, 0, 1),
      row(D::kToggle, "other", 0, 1, 0, 1, 0, nullptr, nullptr, nullptr, 0, 2),
      row(D::kToggle, "BA", 0, 1, 0, 1, 0, nullptr, nullptr, nullptr, 0, 3),
  };
  ParameterList list;
  // The report is printed while the list is being built, so stderr is captured around createAll().
  // A collision is reported but does not make creation fail.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(list.createAll(rows, 3));
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(list.countNameCollisions(), 1);
  EXPECT_NE(report.find("\"BA\""), std::string::npos);
  EXPECT_NE(report.find("\"Ab\""), std::string::npos);
  // Still there, still found by id.
  EXPECT_EQ(list.count(), 3);
  EXPECT_STREQ(list.findById(3)->getName(), "BA");
}

TEST(PortableParameter, TextThroughUnitFormatters) {
  ASSERT_TRUE(Korvalis::ZEL::Format::registerDeviceFormats());
  ParamDescriptor mute = row(D::kToggle, "mute", 0, 1, 0, 1, D::kPersistent, "onoff");
  ParamDescriptor temperatureF = row(D::kInteger, "temperature_f", 0, 212, 63, 1, 0, "fahrenheit");
  ParamDescriptor temperatureC = row(D::kInteger, "temperature_c", -18, 100, 17, 1, 0, "celsius");
  ParamDescriptor level = row(D::kFloat, "level", 0, 1, 0.25f, 0.002f, 0, "percent");
  ParamDescriptor listWithUnit = row(D::kList, "mode", 0, 3, 1, 1, 0, "int", nullptr, kEqTypes);
  ParameterList list;
  Recorder owner;
  list.setOwner(&owner);
  Parameter* pMute = list.create(&mute);
  Parameter* pF = list.create(&temperatureF);
  Parameter* pC = list.create(&temperatureC);
  Parameter* pLevel = list.create(&level);
  Parameter* pList = list.create(&listWithUnit);
  for (Parameter* p : {pMute, pF, pC, pLevel, pList}) EXPECT_NE(p->getFormatter(), nullptr) << p->getName();

  EXPECT_EQ(text(*pMute), "Off");
  pMute->setString("on", true);
  EXPECT_FLOAT_EQ(pMute->getValue(), 1.f);
  EXPECT_EQ(text(*pMute), "On");
  EXPECT_EQ(owner.kinds, (std::vector<int>{2}));
  // An edit is announced only when the text could be read, so the log still holds just the one
  // from "on".
  pMute->setString("maybe", true);  // not understood: unchanged, no edit
  EXPECT_FLOAT_EQ(pMute->getValue(), 1.f);
  EXPECT_EQ(owner.kinds, (std::vector<int>{2}));

  EXPECT_EQ(text(*pF), "63 F");
  // The formatter reads 500, and setting it clamps to the maximum of 212 as for a plain number.
  pF->setString("500", false);  // read, then clamped
  EXPECT_FLOAT_EQ(pF->getValue(), 212.f);
  EXPECT_EQ(text(*pC), "17 C");

  EXPECT_EQ(text(*pLevel), "25 %");

  // A list with a unit formats its value rather than its entry.
  EXPECT_EQ(text(*pList), "1");
  // With a unit, reading goes through the formatter as well: the entry name is not a number, so
  // the value stays 1, while "2" is accepted.
  pList->setString("Hi Shelf", false);
  EXPECT_FLOAT_EQ(pList->getValue(), 1.f);
  pList->setString("2", false);
  EXPECT_FLOAT_EQ(pList->getValue(), 2.f);

  // Small buffers are respected by the formatters too.
  char small[3];
  // The value is 212 by now, so two characters of its text and the NUL fill the buffer.
  pF->getString(small, sizeof small);
  EXPECT_STREQ(small, "21");
}
