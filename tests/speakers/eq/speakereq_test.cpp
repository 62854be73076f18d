// The speakers' EQ classes on trees of the shipped component model: the Q
// texts of the parametric EQ, its two-stage load, the group EQ's ranges per
// band type, the notch EQ's reset and the composite EQ of a QV input.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/parameter.h"
#include "params/parameters/paramref.h"
#include "platform/system/kernel/systemclock.h"
#include "remote/client/paramwireaccess.h"
#include "speakers/blocks/limitercomponent.h"
#include "speakers/eq/dovrineqcomponent.h"
#include "speakers/eq/dovringroupeqcomponent.h"
#include "speakers/eq/eqcompositecomponent.h"
#include "speakers/eq/eqqformatter.h"
#include "speakers/eq/vemlaeqcomponent.h"
#include "tests/dsp/dspcomponenttesting.h"
#include "tests/platform/system/fakeclock.h"

namespace {

std::string shown(IParameter* p) {
  String text;
  p->toString(text);
  return toUtf8(text);
}

TEST(SpeakerEq, ShippedClassesAreTheSpeakerEqs) {
  auto channel = buildShipped("ChannelDSP");
  EXPECT_TRUE(componentAt<DovrinEqComponent>(channel.get(), "eq"));
  auto* notch = componentAt<VemlaEqComponent>(channel.get(), "notch");
  ASSERT_TRUE(notch);
  EXPECT_FALSE(unknownCast<DovrinEqComponent>(notch->asUnknown()));
  EXPECT_EQ(notch->hasStickySelection(), -1);

  auto group = buildShipped("DovrinGroupChannelDSP");
  EXPECT_TRUE(componentAt<DovrinGroupEqComponent>(group.get(), "eq"));

  // A copy keeps the parameters but none of the speaker behaviour.
  auto copy = ObjectReference<Object>::adopt(notch->clone());
  EXPECT_TRUE(copy->isClass(&EQComponent::kClassInfo));
  EXPECT_EQ(static_cast<EQComponent*>(copy.get())->hasStickySelection(), 0);
}

TEST(SpeakerEq, OnlyTheDeveloperEqSwitchIsLinkable) {
  auto developer = buildShipped("DovrinDeveloperDSP");
  EXPECT_TRUE(
      paramOf(componentAt<DovrinEqComponent>(developer.get(), "deveq"), "eqallon")->hasFlag(ParamFlags::kLinkable));
  auto input = buildShipped("DovrinChannelDSP");
  EXPECT_FALSE(paramOf(componentAt<DovrinEqComponent>(input.get(), "eq"), "eqallon")->hasFlag(ParamFlags::kLinkable));
}

TEST(SpeakerEq, QTextFollowsTheBandType) {
  auto root = buildShipped("DovrinChannelDSP");
  auto* eq = componentAt<DovrinEqComponent>(root.get(), "eq");
  ASSERT_TRUE(eq);
  EXPECT_EQ(eq->countQFormatters(), 8);
  IParameter* type = paramOf(eq, "eqtype2");
  IParameter* q = paramOf(eq, "eqq2");

  // Type list "Eq8ExtTypeList": 0 Bell, 3 Low Shelf, 4 High Shelf.
  struct Row {
    int type;
    double q;
    const char* text;
  };
  const Row rows[] = {{0, 0.71, "1.42"}, {3, 0.7, "12.26"}, {4, 1.25, "25.00"}, {3, 0.3, "3.00"}, {1, 5.0, "10.00"}};
  for (const Row& row : rows) {
    setFromControl(type, Variant(row.type));
    pump();
    setFromControl(q, Variant(row.q));
    EXPECT_EQ(shown(q), row.text) << row.type << " " << row.q;
  }

  // Typed text goes back through the band's unit; text that is no number
  // changes nothing.
  setFromControl(type, Variant(3));
  pump();
  q->fromString(String("25"), true);
  EXPECT_NEAR(valueOf(q), 1.25, 1e-6);
  q->fromString(String("steep"), true);
  EXPECT_NEAR(valueOf(q), 1.25, 1e-6);
  setFromControl(type, Variant(0));
  pump();
  q->fromString(String("1.42"), true);
  EXPECT_NEAR(valueOf(q), 0.71, 1e-6);

  // Selecting a band attaches its formatter; a negative band does nothing.
  IParameter* q5 = paramOf(eq, "eqq5");
  q5->setFormatter(nullptr);
  root->sent.clear();
  setFromControl(paramOf(eq, "currentBand"), Variant(4));
  EXPECT_EQ(q5->getFormatter(), eq->getQFormatter(4));
  EXPECT_EQ(eq->getCurrentBand(), 4);
  EXPECT_TRUE(root->sent.empty());  // the selection stays in the application
  EXPECT_EQ(eq->getQFormatter(8), nullptr);
}

TEST(SpeakerEq, ADevicesQRangeKeepsTheBandsQText) {
  // A speaker that describes its Q range names the plain Q formatter; the
  // band's text still follows its type (plindor's shelf: 0.3 to 1.25 around 0.7).
  auto root = buildShipped("DovrinChannelDSP");
  auto* eq = componentAt<DovrinEqComponent>(root.get(), "eq");
  ASSERT_TRUE(eq);
  IParameter* type = paramOf(eq, "eqtype1");
  IParameter* q = paramOf(eq, "eqq1");
  setFromControl(type, Variant(3));  // "Low Shelf"
  pump();
  setFromControl(q, Variant(0.7));
  // The range alone, the value unchanged.
  ASSERT_TRUE(ParamWireAccess::applyRange(q, 0.3f, 1.25f, 0.7f, 0.7f, "skew", "eqq"));
  EXPECT_EQ(q->getFormatter(), eq->getQFormatter(0));
  EXPECT_EQ(shown(q), "12.26");
}

TEST(SpeakerEq, QFormatterRejectsWhatItCannotShow) {
  EqQFormatter formatter(nullptr, nullptr);
  String text("kept");
  EXPECT_FALSE(formatter.print(text, Variant(std::nan(""))));
  EXPECT_EQ(toUtf8(text), "kept");
  Variant value(0.5);
  EXPECT_FALSE(formatter.scan(value, String("1e999")));
  EXPECT_FALSE(formatter.scan(value, String("")));
  EXPECT_EQ(value.asDouble(), 0.5);
}

TEST(SpeakerEq, GroupEqRangesFollowTheBandType) {
  auto root = buildShipped("DovrinGroupChannelDSP");
  auto* eq = componentAt<DovrinGroupEqComponent>(root.get(), "eq");
  ASSERT_TRUE(eq);
  IParameter* type = paramOf(eq, "eqtype3");
  IParameter* gain = paramOf(eq, "eqgain3");
  IParameter* q = paramOf(eq, "eqq3");
  auto range = [](IParameter* p) {
    Variant min, max, def;
    p->getMin(min);
    p->getMax(max);
    p->getDefault(def);
    return std::vector<double>{min.asDouble(), def.asDouble(), max.asDouble()};
  };
  auto near = [](const std::vector<double>& a, const std::vector<double>& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (std::fabs(a[i] - b[i]) > 1e-5) return false;
    return true;
  };

  struct Row {
    int type;
    std::vector<double> q, gain;
  };
  const std::vector<Row> rows = {
      {1, {5, 12, 40}, {0, 0, 0}},         {0, {0.1, 0.5, 12.5}, {-15, 0, 15}}, {2, {0.1, 0.5, 12.5}, {-15, 0, 15}},
      {3, {0.3, 0.7, 1.25}, {-15, 0, 15}}, {4, {0.3, 0.7, 1.25}, {-15, 0, 15}}, {5, {0.1, 0.5, 12.5}, {-15, 0, 15}},
      {6, {0.5, 0.8, 2.0}, {-15, 0, 15}},  {7, {0.5, 0.8, 2.0}, {-15, 0, 15}},  {1, {5, 12, 40}, {0, 0, 0}},
  };
  for (const Row& row : rows) {
    const double position = ParamRef(q).getDisplayNormalized();
    setFromControl(type, Variant(row.type));
    EXPECT_TRUE(near(range(q), row.q)) << row.type;
    EXPECT_TRUE(near(range(gain), row.gain)) << row.type;
    // The slider stays where it was in the new range.
    EXPECT_NEAR(ParamRef(q).getDisplayNormalized(), position, 1e-4) << row.type;
    ASSERT_TRUE(q->getCurve());
  }

  // Types outside the table change nothing.
  setFromControl(type, Variant(0));
  const std::vector<double> bell = range(q);
  EXPECT_TRUE(near(bell, {0.1, 0.5, 12.5}));
  type->setMax(Variant(9));
  setFromControl(type, Variant(9));
  EXPECT_TRUE(near(range(q), bell));
}

/// The input EQ of a Dovrin speaker with a preset of band 1 to load.
class TwoStageLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    root = buildShipped("DovrinChannelDSP");
    eq = componentAt<DovrinEqComponent>(root.get(), "eq");
    ASSERT_TRUE(eq);
    preset = makeObject<Attributes>();
    preset->setInt(CString("eqtype1"), 3);
    preset->setAttribute(CString("eqgain1"), Variant(6.0), 0);
    preset->setAttribute(CString("eqq1"), Variant(0.9), 0);
    preset->setAttribute(CString("eqfreq1"), Variant(500.0), 0);
    root->sent.clear();
  }
  bool load() {
    Storage storage(*preset.get());
    return eq->load(storage);
  }
  double value(const char* name) { return valueOf(paramOf(eq, name)); }

  FakeClock clock{10000};
  ObjectReference<TestRoot> root;
  DovrinEqComponent* eq = nullptr;
  ObjectReference<Attributes> preset;
};

TEST_F(TwoStageLoad, TypesFirstTheRestAfterARangeChange) {
  ASSERT_TRUE(load());
  EXPECT_EQ(value("eqtype1"), 3);
  EXPECT_EQ(value("eqgain1"), 0);
  EXPECT_EQ(root->sent, std::vector<std::string>{"eqtype1"});
  eq->onIdle();
  EXPECT_EQ(value("eqgain1"), 0);

  // The device reports the new Q range of the band.
  clock.now += 300;
  unknownCast<Parameter>(paramOf(eq, "eqq1"))->signalRangeChanged();
  eq->onIdle();
  EXPECT_EQ(value("eqgain1"), 6);
  EXPECT_NEAR(value("eqq1"), 0.9, 1e-6);
  EXPECT_EQ(value("eqfreq1"), 500);
  EXPECT_TRUE(eq->isHolding());

  // After the hold time the settings are forgotten: later range changes
  // apply nothing.
  clock.now += DovrinEqComponent::kHoldTime;
  eq->onIdle();
  EXPECT_FALSE(eq->isHolding());
  setFromControl(paramOf(eq, "eqgain1"), Variant(-3.0));
  unknownCast<Parameter>(paramOf(eq, "eqq1"))->signalRangeChanged();
  eq->onIdle();
  EXPECT_EQ(value("eqgain1"), -3);
}

TEST_F(TwoStageLoad, WithoutARangeChangeTheSettingsLandWhenTheTimeRunsOut) {
  // The preset's types equal the current ones: the device reports no range.
  setFromControl(paramOf(eq, "eqtype1"), Variant(3));
  root->sent.clear();
  ASSERT_TRUE(load());
  EXPECT_TRUE(root->sent.empty());
  clock.now += DovrinEqComponent::kHoldTime;
  eq->onIdle();
  EXPECT_EQ(value("eqgain1"), 0);
  clock.now += 1;
  eq->onIdle();
  EXPECT_EQ(value("eqgain1"), 6);
  EXPECT_NEAR(value("eqq1"), 0.9, 1e-6);
  EXPECT_EQ(value("eqfreq1"), 500);
  EXPECT_FALSE(eq->isHolding());
}

TEST(SpeakerEq, NotchResetSendsTheDefaults) {
  auto root = buildShipped("ChannelDSP");
  auto* notch = componentAt<VemlaEqComponent>(root.get(), "notch");
  ASSERT_TRUE(notch);
  setFromControl(paramOf(notch, "notchgain1"), Variant(-20.0));
  setFromControl(paramOf(notch, "notchfreq4"), Variant(1000.0));
  root->sent.clear();
  setFromControl(paramOf(notch, "reset"), Variant(1));
  EXPECT_EQ(valueOf(paramOf(notch, "notchgain1")), 0);
  EXPECT_EQ(valueOf(paramOf(notch, "notchfreq4")), 480);
  EXPECT_EQ(root->sent, (std::vector<std::string>{"notchgain1", "notchfreq4", "reset"}));
  EXPECT_EQ(paramOf(notch, "reset")->getTag(), VemlaEqComponent::kTagReset);
}

/// A QV input's EQs ("eq": 8 bands, "notch": 8 bands) in one composite.
class CompositeEq : public ::testing::Test {
 protected:
  void SetUp() override {
    root = buildShipped("ChannelDSP");
    eq = componentAt<DovrinEqComponent>(root.get(), "eq");
    notch = componentAt<VemlaEqComponent>(root.get(), "notch");
    ASSERT_TRUE(eq && notch);
    composite = makeObject<EqCompositeComponent>();
    composite->addSource(eq);
    composite->addSource(componentAt<LimiterComponent>(root.get(), "limit"));  // not an EQ: ignored
    composite->addSource(notch);
  }
  void TearDown() override { pump(); }

  ObjectReference<TestRoot> root;
  DovrinEqComponent* eq = nullptr;
  VemlaEqComponent* notch = nullptr;
  ObjectReference<EqCompositeComponent> composite;
};

TEST_F(CompositeEq, BandsAreTheSourcesBandsInOrder) {
  EXPECT_EQ(composite->countSources(), 2);
  EXPECT_EQ(composite->countBands(), 16);
  setFromControl(paramOf(notch, "notchbandon2"), Variant(1));
  setFromControl(paramOf(notch, "notchgain2"), Variant(-12.0));
  EXPECT_TRUE(composite->isBandActive(9));
  EXPECT_FALSE(composite->isBandActive(1));

  std::vector<float> own(32), mixed(32);
  ASSERT_TRUE(notch->getBandResponse(own.data(), 1, 32));
  ASSERT_TRUE(composite->getBandResponse(mixed.data(), 9, 32));
  EXPECT_EQ(own, mixed);

  // Outside every source: an inactive band without a curve.
  EXPECT_FALSE(composite->isBandActive(16));
  EXPECT_FALSE(composite->isBandActive(-1));
  EXPECT_FALSE(composite->getBandResponse(mixed.data(), 16, 32));
}

TEST_F(CompositeEq, SignalsTheCompositeBandWhileAViewShowsIt) {
  SignalLog log(*composite);
  setFromControl(paramOf(notch, "notchgain1"), Variant(-6.0));
  pump();
  EXPECT_EQ(log.count("eqBandChanged"), 0);

  composite->addView(nullptr);
  setFromControl(paramOf(notch, "notchgain1"), Variant(-9.0));
  setFromControl(paramOf(eq, "eqfreq3"), Variant(300.0));
  setFromControl(paramOf(eq, "eqallon"), Variant(1));  // no band's parameter
  pump();
  EXPECT_EQ(log.heard, (std::vector<std::string>{"eqBandChanged:8", "eqBandChanged:2"}));
}

}  // namespace
