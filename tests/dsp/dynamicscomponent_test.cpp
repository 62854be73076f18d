/*
 * Checks how a DynamicsComponent binds parameters from class data, signals their changes, passes
 * edits back to them and supplies the values of a DynamicsTransferCurve. The fixture cases take
 * the compressor out of a freshly built channel tree and call its onIdle directly; the last test
 * lets a client root drive the idle pass instead. A signal needs a fixed order: a view is
 * attached, a bound parameter changes, then an idle pass runs. The transfer curve is also checked
 * alone, with plain numbers.
 */
#include "dsp/dynamics/dynamicscomponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dsp/displays/dynamicscurvedisplay.h"
#include "dsp/dynamics/dynamicstransfercurve.h"
#include "dsp/dynamics/dynamicstype.h"
#include "params/components/componentfactoryregistry.h"
#include "params/parameters/iparameter.h"
#include "platform/guivalues/rect.h"
#include "remote/builder/componentbuilder.h"
#include "remote/client/clientrootcomponent.h"
#include "tests/dsp/dspcomponenttesting.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// The shipped channel compressor ("CompDefs": on, threshold, ratio, gain,
/// kneewidth).
class DynamicsComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = buildShipped("DovrinChannelDSP");
    comp = componentAt<DynamicsComponent>(root.get(), "comp");
    ASSERT_TRUE(comp);
  }
  // The view maker is static, so one set by ViewsByName would otherwise stay in place for later
  // tests. Pumping happens here because the fixture still holds the root, which goes only after
  // TearDown.
  void TearDown() override {
    DynamicsComponent::setViewMaker(&DynamicsCurveDisplay::makeView);  // the library's own
    pump();
  }
  IParameter* param(const char* name) const { return paramOf(comp, name); }

  ObjectReference<TestRoot> root;
  DynamicsComponent* comp = nullptr;
};

TEST_F(DynamicsComponentTest, ShippedClassDataBindsTheCompressor) {
  EXPECT_EQ(comp->getDynamicsType(), DynamicsType::kCompressor);
  EXPECT_EQ(comp->getBound(DynamicsComponent::kActive), param("on"));
  EXPECT_EQ(comp->getBound(DynamicsComponent::kMidHighThreshold), param("threshold"));
  EXPECT_EQ(comp->getBound(DynamicsComponent::kHighRatio), param("ratio"));
  EXPECT_EQ(comp->getBound(DynamicsComponent::kGain), param("gain"));
  EXPECT_EQ(comp->getBound(DynamicsComponent::kKnee), param("kneewidth"));
  EXPECT_EQ(comp->getBound(DynamicsComponent::kBaseRatio), nullptr);

  // Both start at 1, a value neither end of the range has, so the checks show that the call wrote
  // them.
  float min = 1, max = 1;
  comp->getThresholdRange(min, max);
  EXPECT_EQ(min, -56.0f);
  EXPECT_EQ(max, 0.0f);
  // Unbound members of the triples read their defaults.
  EXPECT_EQ(comp->getRatio(0), 1.0f);
  EXPECT_EQ(comp->getThreshold(0), -144.0f);
  // Index 2 is the member bound to "ratio", as the sets below show; index 3 lies past it and reads
  // the default instead of failing.
  EXPECT_EQ(comp->getRatio(3), 1.0f);
  EXPECT_EQ(comp->getGain(0), 0.0f);
  EXPECT_EQ(comp->getInputLevel(), -1000.0f);

  setFromControl(param("threshold"), Variant(-20.0));
  setFromControl(param("ratio"), Variant(4.0));
  EXPECT_EQ(comp->getThreshold(2), -20.0f);
  EXPECT_EQ(comp->getRatio(2), 4.0f);
  setFromControl(param("on"), Variant(1));
  EXPECT_TRUE(comp->isActive());
  setFromControl(param("on"), Variant(0));
  EXPECT_FALSE(comp->isActive());
}

TEST_F(DynamicsComponentTest, TypesAndBindingsFromClassData) {
  // Names match whatever their case; an unknown name or a number gives the compressor. The order
  // matters: all cases run on one component, so "Limiter" after "InnerRange" shows that an unknown
  // name resets the type rather than keeping the previous one.
  const struct {
    const char* json;
    int32_t type;
  } cases[] = {
      {R"({"dynamicsType": "expander"})", DynamicsType::kExpander},
      {R"({"dynamicsType": "COMPLIMITER"})", DynamicsType::kCompLimiter},
      {R"({"dynamicsType": "ExpanderComp"})", DynamicsType::kExpanderComp},
      {R"({"dynamicsType": "InnerRange"})", DynamicsType::kInnerRange},
      {R"({"dynamicsType": "Limiter"})", DynamicsType::kCompressor},
      {R"({"dynamicsType": 1})", DynamicsType::kCompressor},
      {R"({})", DynamicsType::kCompressor},
  };
  for (const auto& c : cases) {
    auto data = classData(c.json);
    comp->setClassData(*data.get());
    EXPECT_EQ(comp->getDynamicsType(), c.type) << c.json;
    // Without "params" the bindings stay.
    EXPECT_EQ(comp->getBound(DynamicsComponent::kHighRatio), param("ratio")) << c.json;
  }
  // A "params" object replaces the whole set of bindings: the high ratio is not named here and
  // loses its parameter. A name that no parameter has, or a value that is not a string, leaves the
  // member unbound.
  auto data = classData(R"({"params": {"baseRatio": "ratio", "knee": "nothing", "active": 5}})");
  comp->setClassData(*data.get());
  EXPECT_EQ(comp->getBound(DynamicsComponent::kBaseRatio), param("ratio"));
  EXPECT_EQ(comp->getBound(DynamicsComponent::kHighRatio), nullptr);
  EXPECT_EQ(comp->getBound(DynamicsComponent::kKnee), nullptr);
  EXPECT_TRUE(comp->isActive());  // unbound
  // With no threshold bound there is no range to report and the arguments keep what the caller put
  // in, so callers must initialise them.
  float min = 7, max = 8;
  comp->getThresholdRange(min, max);
  EXPECT_EQ(min, 7.0f);
  EXPECT_EQ(max, 8.0f);
}

TEST_F(DynamicsComponentTest, OneDynamicsChangedPerUpdateWhileAViewIsAttached) {
  SignalLog log(*comp);
  setFromControl(param("threshold"), Variant(-10.0));
  comp->onIdle();
  EXPECT_TRUE(log.heard.empty());

  // Null will do for the view, as the component only has to count one as attached.
  comp->addView(nullptr);
  // Eleven changes before the first idle pass collapse into one signal; the second pass finds
  // nothing pending and stays silent.
  for (int i = 1; i <= 10; ++i) setFromControl(param("threshold"), Variant(-1.0 * i));
  setFromControl(param("ratio"), Variant(8.0));
  comp->onIdle();
  comp->onIdle();
  EXPECT_EQ(log.heard, std::vector<std::string>{"dynamicsChanged"});

  // A parameter the curve does not use changes nothing.
  setFromControl(param("attack"), Variant(0.01));
  EXPECT_FALSE(comp->isCurvePending());
  comp->onIdle();
  EXPECT_EQ(log.count("dynamicsChanged"), 1);

  comp->removeView(nullptr);
  // "gain" is bound, so it is the missing view that keeps this change from becoming pending.
  setFromControl(param("gain"), Variant(3.0));
  EXPECT_FALSE(comp->isCurvePending());
}

TEST_F(DynamicsComponentTest, EditsAndSetsReachWritableParametersOnly) {
  root->sent.clear();
  comp->setRatio(6, 2);
  comp->setThreshold(-30, 2);
  comp->setThreshold(-31, 0);  // unbound
  // NaN is refused before it reaches the parameter: the ratio stays at 6 and the root hears of no
  // second change.
  comp->setRatio(kNaN, 2);
  comp->setKnee(2);  // "kneewidth" is read-only
  comp->setGain(9);  // the curve's gain is not edited here
  EXPECT_EQ(root->sent, (std::vector<std::string>{"ratio", "threshold"}));
  EXPECT_EQ(comp->getRatio(2), 6.0f);
  EXPECT_EQ(comp->getKnee(), 0.0f);
  EXPECT_EQ(valueOf(param("gain")), 0.0);

  comp->editThreshold(true, 2);
  EXPECT_TRUE(param("threshold")->hasFlag(ParamFlags::kEditing));
  comp->editThreshold(false, 2);
  EXPECT_FALSE(param("threshold")->hasFlag(ParamFlags::kEditing));
  comp->editKnee(true);
  EXPECT_FALSE(param("kneewidth")->hasFlag(ParamFlags::kEditing));
  // Disabling blocks both paths: the set leaves the ratio at 6, and the edit does not raise the
  // editing flag.
  param("ratio")->enable(false);
  comp->setRatio(2, 2);
  comp->editRatio(true, 2);
  EXPECT_EQ(comp->getRatio(2), 6.0f);
  EXPECT_FALSE(param("ratio")->hasFlag(ParamFlags::kEditing));
}

TEST_F(DynamicsComponentTest, CloneStartsWithoutViewsAndBindsItsOwnParameters) {
  comp->addView(nullptr);
  setFromControl(param("ratio"), Variant(3.0));
  // The original must have an update pending and a view attached, or the copy's lack of both would
  // prove nothing.
  ASSERT_TRUE(comp->isCurvePending());
  auto copy = ObjectReference<DynamicsComponent>::adopt(static_cast<DynamicsComponent*>(comp->clone()));
  EXPECT_EQ(copy->countViews(), 0);
  EXPECT_FALSE(copy->isCurvePending());
  EXPECT_EQ(copy->getDynamicsType(), comp->getDynamicsType());
  EXPECT_EQ(copy->getBound(DynamicsComponent::kHighRatio), paramOf(copy.get(), "ratio"));
  // Setting the copy to 12 while the original stays at 3 shows that the two do not share a
  // parameter.
  copy->setRatio(12, 2);
  EXPECT_EQ(copy->getRatio(2), 12.0f);
  EXPECT_EQ(comp->getRatio(2), 3.0f);
}

TEST_F(DynamicsComponentTest, ViewsByName) {
  const Rect bounds{0, 0, 200, 200};
  DynamicsComponent::setViewMaker(nullptr);
  EXPECT_EQ(comp->createView(CString(kCurveDisplayView), Variant(), bounds), nullptr);
  DynamicsComponent::setViewMaker(&recordView);
  const struct {
    const char* name;
    int32_t variant;
  } cases[] = {{"CurveDisplay", 0}, {"CurveMicroDisplay", 2}, {"CurveSelectDisplay", 10}};
  for (const auto& c : cases) {
    // recordView hands over a new Object with its reference, which adopt takes on and releases.
    auto view = ObjectReference<IUnknown>::adopt(comp->createView(CString(c.name), Variant(), bounds));
    EXPECT_TRUE(view) << c.name;
    // The maker gets the component through its IDynamicsCurve base, so the pointer is cast to that
    // base before comparing.
    EXPECT_EQ(gMadeView.source, static_cast<IDynamicsCurve*>(comp));
    EXPECT_EQ(gMadeView.style, 16);
    EXPECT_EQ(gMadeView.variant, c.variant) << c.name;
  }
  // The maker is still set here, so the null comes from the view name, which the component does
  // not offer.
  EXPECT_EQ(comp->createView(CString("CurveDisplayTransparent"), Variant(), bounds), nullptr);
}

// No class data is applied here, so the last two checks read the values of unbound members:
// active, and a knee of 0.
TEST(DynamicsComponent, CreatedByName) {
  auto made = ComponentFactoryRegistry::instance()->createComponent(CString("DynamicsComponent"), nullptr);
  ASSERT_TRUE(made && made->isClass(&DynamicsComponent::kClassInfo));
  auto curve = ObjectReference<IDynamicsCurve>::adopt(queryInterfaceOf<IDynamicsCurve>(made->asUnknown()));
  auto counter = ObjectReference<IViewCounter>::adopt(queryInterfaceOf<IViewCounter>(made->asUnknown()));
  ASSERT_TRUE(curve && counter);
  EXPECT_TRUE(curve->isActive());
  EXPECT_EQ(curve->getKnee(), 0.0f);
}

TEST(DynamicsTransferCurve, CompressorExpanderAndTheRest) {
  using T = DynamicsType;
  // A compressor gives threshold + (in - threshold) / ratio + gain above the threshold: -20 + 20 /
  // 4 = -15. A knee of 6 reaches 6 dB to each side, from -26 to -14, and at the threshold itself
  // takes off 0.75 * 6 / 4 = 1.125. The expander divides the shortfall below its threshold: -40 -
  // 10 / 0.5 = -60. For kCompLimiter only the gain shows: -10 + 5 = -5.
  const struct {
    int32_t type;
    float threshold, ratio, knee, gain;
    double in, out;
  } cases[] = {
      {T::kCompressor, -20, 4, 0, 0, 0, -15},      // above the threshold: a quarter of the excess
      {T::kCompressor, -20, 4, 0, 0, -30, -30},    // below: unchanged
      {T::kCompressor, -20, 4, 6, 0, 0, -15},      // soft knee, outside it
      {T::kCompressor, -20, 4, 6, 0, -26, -26},    // the knee's lower end
      {T::kCompressor, -20, 4, 6, 0, -14, -18.5},  // the knee's upper end
      {T::kCompressor, -20, 4, 6, 0, -20, -21.125}, {T::kCompressor, -20, 4, 6, 2, -20, -19.125},
      {T::kCompressor, -20, 1e9f, 0, 0, -10, -20},  // a limiter's wall
      {T::kExpander, -40, 0.5f, 0, 0, -50, -60},    {T::kExpander, -40, 0.5f, 0, 3, -10, -7},
      {T::kCompLimiter, -20, 4, 0, 5, -10, -5},     {T::kCompressor, kNaN, kNaN, kNaN, kNaN, -10, -10},  // neutral
      {T::kCompressor, -20, 4, -3, 0, -10, -17.5},  // a negative knee is none
  };
  for (const auto& c : cases)
    EXPECT_NEAR(DynamicsTransferCurve(c.type, c.threshold, c.ratio, c.knee, c.gain).outputLevel(c.in), c.out, 1e-6)
        << "type " << c.type << " in " << c.in;
}

TEST_F(DynamicsComponentTest, TransferCurveOfTheComponent) {
  setFromControl(param("threshold"), Variant(-20.0));
  setFromControl(param("ratio"), Variant(4.0));
  EXPECT_NEAR(DynamicsTransferCurve::of(*comp).outputLevel(0.0), -15.0, 1e-6);
  // As an expander the curve takes the low ratio, so "ratio" is bound there instead. Both
  // parameters keep their values across the new class data: -30 lies 10 below the threshold, and
  // 10 / 4 puts the output at -22.5.
  auto data =
      classData(R"({"dynamicsType": "Expander", "params": {"lowRatio": "ratio", "midHighThreshold": "threshold"}})");
  comp->setClassData(*data.get());
  EXPECT_NEAR(DynamicsTransferCurve::of(*comp).outputLevel(-30.0), -20.0 - 10.0 / 4.0, 1e-6);
}

}  // namespace

// Under a device's client root nobody calls the component's onIdle: it asks
// the root, and the root's next idle pass sends one signal for all changes.
TEST(DynamicsComponentUnderAClientRoot, OneSignalAtTheRootsNextIdlePass) {
  auto root = makeObject<ClientRootComponent>(String(), nullptr, nullptr);
  ASSERT_TRUE(ComponentBuilder::buildFromTemplate(root.get(), "DovrinChannelDSP", &RemoteComponent::kClassInfo));
  ASSERT_EQ(root->initialize(nullptr), kResultOk);
  auto* comp = componentAt<DynamicsComponent>(root.get(), "comp");
  ASSERT_TRUE(comp);
  // Declared after the root, so it is destroyed first and unsubscribes from a component that still
  // exists.
  SignalLog log(*comp);
  comp->addView(nullptr);
  for (int i = 1; i <= 5; ++i) setFromControl(paramOf(comp, "threshold"), Variant(-2.0 * i));
  setFromControl(paramOf(comp, "ratio"), Variant(8.0));
  EXPECT_TRUE(comp->isIdleRequested());
  EXPECT_TRUE(root->isInIdleList());
  EXPECT_EQ(root->getNextIdleWork(), 0);  // the next pass
  // The first pass sends the signal and withdraws the request; the second shows that nothing is
  // sent twice.
  root->onIdle();
  root->onIdle();
  EXPECT_EQ(log.heard, std::vector<std::string>{"dynamicsChanged"});
  EXPECT_FALSE(comp->isIdleRequested());
  EXPECT_FALSE(root->isInIdleList());  // not subscribed, nothing waits
  // The component asks again after being served, so a later change brings the root back for one
  // more signal.
  setFromControl(paramOf(comp, "ratio"), Variant(2.0));
  root->onIdle();
  EXPECT_EQ(log.count("dynamicsChanged"), 2);
  comp->removeView(nullptr);
  pump();
}
