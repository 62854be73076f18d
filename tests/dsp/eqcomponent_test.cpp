#include "dsp/eq/eqcomponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dsp/displays/parameqcurvedisplay.h"
#include "dsp/eq/eqbandtype.h"
#include "params/components/componentfactoryregistry.h"
#include "params/parameters/ilistparam.h"
#include "params/parameters/iparameter.h"
#include "platform/guivalues/rect.h"
#include "tests/dsp/dspcomponenttesting.h"

namespace {

/// The developer channel of the shipped model, its EQ ("Eq8ExtBandDef":
/// eight bands over "eqtype1".."eqbandon8", switch "eqallon") made as an
/// EQComponent, as the speaker model's EQ variants are.
class EqComponentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool registered = false;
    if (!registered)
      (void)ComponentFactoryRegistry::instance()->addFactory(CString("DovrinEqComponent"),
                                                             EQComponent::kClassInfo.getFactory());
    registered = true;
  }
  void SetUp() override {
    root = buildShipped("DovrinChannelDSP");
    eq = componentAt<EQComponent>(root.get(), "eq");
    ASSERT_TRUE(eq);
  }
  void TearDown() override {
    EQComponent::setViewMaker(&ParamEqCurveDisplay::makeView);  // the library's own
    pump();
  }
  IParameter* param(const char* name) const { return paramOf(eq, name); }

  ObjectReference<TestRoot> root;
  EQComponent* eq = nullptr;
};

std::vector<float> bandCurve(EQComponent& eq, int32_t band, bool response) {
  std::vector<float> values(64, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(response ? eq.getBandResponse(values.data(), band, 64)
                       : eq.getBandCurve(values.data(), band, 64, 20, 20000));
  return values;
}

TEST_F(EqComponentTest, ShippedClassDataBindsEightBands) {
  EXPECT_EQ(eq->countBands(), 8);
  EXPECT_EQ(eq->countFilters(), 0);
  const EqDisplayRange& range = eq->getDisplayRange();
  EXPECT_EQ((std::vector<float>{range.minFreq, range.maxFreq, range.minLevel, range.maxLevel}),
            (std::vector<float>{20, 20000, -15, 15}));

  // Band 2 is "eqtype3".."eqbandon3"; its type list reads Peaking, Notch,
  // AllPass, LowShelf, HighShelf, BandPass, LowCut, HighCut.
  const int32_t codes[] = {6, 12, 10, 8, 9, 7, 3, 2};
  for (int32_t value = 0; value < 8; ++value) {
    setFromControl(param("eqtype3"), Variant(value));
    EXPECT_EQ(eq->getBandType(2), codes[value]) << value;
  }
  setFromControl(param("eqfreq3"), Variant(250.0));
  setFromControl(param("eqq3"), Variant(2.5));
  setFromControl(param("eqgain3"), Variant(-4.5));
  setFromControl(param("eqbandon3"), Variant(1));
  EXPECT_EQ(eq->getBandFreq(2), 250.0f);
  EXPECT_EQ(eq->getBandQ(2), 2.5f);
  EXPECT_EQ(eq->getBandGain(2), -4.5f);
  EXPECT_TRUE(eq->isBandActive(2));
  EXPECT_FALSE(eq->isBandActive(3));

  // Out of the table: the defaults.
  EXPECT_EQ(eq->getBandType(8), 8);
  EXPECT_EQ(eq->getBandFreq(-1), 20.0f);
  EXPECT_EQ(eq->getBandQ(8), 0.7f);
  EXPECT_FALSE(eq->isBandActive(8));

  setFromControl(param("eqallon"), Variant(0));
  EXPECT_TRUE(eq->isBypassed());
  setFromControl(param("eqallon"), Variant(1));
  EXPECT_FALSE(eq->isBypassed());

  Variant max;
  param("currentBand")->getMax(max);
  EXPECT_EQ(max.asInt(), 7);
  Variant spectrum;
  EXPECT_TRUE(eq->getProperty(spectrum, CString("spectrumSupported")));
  EXPECT_FALSE(spectrum.asBool());
}

TEST_F(EqComponentTest, ClassDataEdgeCases) {
  const std::string band = R"({"type": "eqtype1", "gain": "eqgain1", "q": "eqq1", "freq": "eqfreq1"})";
  const float boundQ = static_cast<float>(valueOf(param("eqq1")));
  const float boundFreq = static_cast<float>(valueOf(param("eqfreq1")));
  const struct {
    std::string json;
    int32_t bands;
    int32_t type0, typeLast;  // of band 0 and the last band
    bool lastBound;           // the last band binds "eqq1" and "eqfreq1"
    float defaultQ;
  } cases[] = {
      // Ten objects for eight bands: the first eight bind.
      {R"({"numBands": 8, "biquads": ["Notch"], "bands": [)" + band + "," + band + "," + band + "," + band + "," +
           band + "," + band + "," + band + "," + band + "," + band + "," + band + "]}",
       8, 12, 12, true, 0.7f},
      // Six objects: the last two bindings stay empty and answer the defaults.
      {R"({"numBands": 8, "biquads": ["Notch"], "bands": [)" + band + "," + band + "," + band + "," + band + "," +
           band + "," + band + "]}",
       8, 12, 8, false, 0.7f},
      // Entries that are no objects are skipped.
      {R"({"numBands": 2, "biquads": ["Notch"], "bands": [1, "eqtype1", )" + band + "]}", 2, 12, 8, false, 0.7f},
      // A type value outside the type list answers code 0; an entry that is
      // no text is LowShelf.
      {R"({"numBands": 1, "biquads": [5, "Peaking"], "bands": [)" + band + "]}", 1, 8, 8, true, 0.7f},
      {R"({"numBands": 1, "biquads": [], "bands": [)" + band + "]}", 1, 0, 0, true, 0.7f},
      // Counts: negative is 0, a fraction is truncated, a text is 0.
      {R"({"numBands": -3, "bands": [)" + band + "]}", 0, 8, 8, false, 0.7f},
      {R"({"numBands": 2.9})", 2, 8, 8, false, 0.7f},
      {R"({"numBands": "8"})", 0, 8, 8, false, 0.7f},
      // The notch EQ: no type per band, defaults Peaking at q 24 (kept by
      // the calls after it).
      {R"({"numBands": 2, "bands": [{"gain": "eqgain1"}], "defaults": {"type": "Peaking", "q": 24}})", 2, 6, 6, false,
       24},
  };
  for (const auto& c : cases) {
    auto data = classData(c.json);
    eq->setClassData(*data.get());
    EXPECT_EQ(eq->countBands(), c.bands) << c.json;
    EXPECT_EQ(eq->getBandType(0), c.type0) << c.json;
    EXPECT_EQ(eq->getBandType(c.bands - 1), c.typeLast) << c.json;
    EXPECT_EQ(eq->getBandQ(c.bands - 1), c.lastBound ? boundQ : c.defaultQ) << c.json;
    EXPECT_EQ(eq->getBandFreq(c.bands - 1), c.lastBound ? boundFreq : 20.0f) << c.json;
    EXPECT_EQ(eq->getBandGain(c.bands - 1), 0.0f) << c.json;
    EXPECT_FALSE(eq->isBypassed()) << c.json;  // no "active": no switch
  }
}

TEST_F(EqComponentTest, CurrentBandAndItsAliases) {
  SignalLog log(*eq);
  EXPECT_EQ(eq->getCurrentBand(), -1);  // after initialisation
  eq->setCurrentBand(3);
  eq->setCurrentBand(3);
  EXPECT_EQ(log.count("eqCurrentChanged"), 1);
  EXPECT_EQ(valueOf(param("currentBand")), 3);
  EXPECT_EQ(eq->getSelectedBand(), 3);

  // The aliases stand for band 3's parameters, both ways.
  setFromControl(param("eqgain4"), Variant(5.0));
  EXPECT_EQ(valueOf(param("selectedGain")), 5.0);
  setFromControl(param("selectedFreq"), Variant(1234.0));
  EXPECT_EQ(valueOf(param("eqfreq4")), 1234.0);
  setFromControl(param("selectedQ"), Variant(3.0));
  EXPECT_EQ(valueOf(param("eqq4")), 3.0);
  setFromControl(param("selectedType"), Variant(2));
  EXPECT_EQ(eq->getBandType(3), 10);

  // Editing a band parameter makes its band current for the edit; "currentBand"
  // keeps the last one.
  param("eqgain2")->beginEdit();
  EXPECT_EQ(eq->getCurrentBand(), 1);
  param("eqgain2")->endEdit();
  EXPECT_EQ(eq->getCurrentBand(), -1);
  EXPECT_EQ(valueOf(param("currentBand")), 1);

  // A control selecting band 5 sends nothing to the device.
  root->sent.clear();
  setFromControl(param("currentBand"), Variant(5));
  EXPECT_EQ(eq->getCurrentBand(), 5);
  EXPECT_TRUE(root->sent.empty());
  setFromControl(param("eqgain6"), Variant(-2.0));
  EXPECT_EQ(root->sent, std::vector<std::string>{"eqgain6"});
  EXPECT_EQ(valueOf(param("selectedGain")), -2.0);
}

TEST_F(EqComponentTest, SignalsOnlyWhileAViewIsAttached) {
  SignalLog log(*eq);
  setFromControl(param("eqgain3"), Variant(2.0));
  setFromControl(param("eqallon"), Variant(1));
  pump();
  EXPECT_TRUE(log.heard.empty());

  eq->addView(nullptr);
  eq->addView(nullptr);
  setFromControl(param("eqgain3"), Variant(3.0));
  setFromControl(param("eqbandon8"), Variant(1));
  setFromControl(param("eqallon"), Variant(0));
  setFromControl(param("eqbandop1"), Variant(1));  // bound to no band
  EXPECT_EQ(log.heard, (std::vector<std::string>{"eqBandChanged:2", "eqBandChanged:7", "eqCurrentChanged"}));

  eq->removeView(nullptr);
  eq->removeView(nullptr);
  eq->removeView(nullptr);  // one too many: the count stays at 0
  EXPECT_EQ(eq->countViews(), 0);
  log.clear();
  setFromControl(param("eqgain3"), Variant(4.0));
  EXPECT_TRUE(log.heard.empty());
}

TEST_F(EqComponentTest, FiltersOfOtherComponents) {
  // A filter child with a LowCut (no switch) and a HighCut with a switch.
  auto hpf = ObjectReference<RemoteComponent>::adopt(new RemoteComponent(String("hpf")));
  IParameter* low = hpf->getParams().addFloat(20, 1000, CString("lowfreq"), 1);
  IParameter* high = hpf->getParams().addFloat(1000, 20000, CString("highfreq"), 2);
  IParameter* on = hpf->getParams().addInteger(0, 1, CString("highon"), 3);
  ASSERT_TRUE(eq->addChild(hpf.get()));
  hpf.detach();  // the EQ holds it now
  auto data = classData(R"({"numBands": 1, "displayRange": {"minFreq": 20, "maxFreq": 20000},
      "numFilters": 3, "filterDefaults": {"q": 0.7071},
      "filters": [{"type": "LowCut", "freq": "hpf/lowfreq"},
                  {"type": "HighCut", "freq": "hpf/highfreq", "active": "hpf/highon"},
                  {"type": "HighCut", "freq": "hpf/nothing"}]})");
  eq->setClassData(*data.get());
  ASSERT_EQ(eq->initialize(nullptr), kResultOk);
  EXPECT_EQ(eq->countFilters(), 3);

  float values[8];
  low->setValue(Variant(20.04), false);  // at the minimum: no curve
  EXPECT_FALSE(eq->getFilterResponse(values, 0, 8));
  low->setValue(Variant(20.06), false);
  EXPECT_TRUE(eq->getFilterResponse(values, 0, 8));
  EXPECT_NEAR(values[0], -3.0, 0.1);                  // a LowCut at its corner
  EXPECT_FALSE(eq->getFilterResponse(values, 1, 8));  // switched off
  on->setValue(Variant(1), false);
  EXPECT_TRUE(eq->getFilterResponse(values, 1, 8));
  EXPECT_FALSE(eq->getFilterResponse(values, 2, 8));  // no parameter
  EXPECT_FALSE(eq->getFilterResponse(values, 3, 8));

  pump();
  SignalLog log(*eq);
  eq->addView(nullptr);
  high->setValue(Variant(5000.0), true);
  on->setValue(Variant(0), true);
  pump();
  EXPECT_EQ(log.heard, (std::vector<std::string>{"filterChanged:1", "filterChanged:1"}));

  // Terminated, it observes its filters no more.
  eq->terminate();
  log.clear();
  high->setValue(Variant(6000.0), true);
  pump();
  EXPECT_TRUE(log.heard.empty());
}

TEST_F(EqComponentTest, BandCurves) {
  setFromControl(param("eqtype1"), Variant(0));  // Peaking
  setFromControl(param("eqfreq1"), Variant(1000.0));
  setFromControl(param("eqq1"), Variant(1.0));
  setFromControl(param("eqgain1"), Variant(9.0));
  setFromControl(param("eqbandon1"), Variant(0));

  // Off, the band's curve is flat; its response shows the gain.
  for (float v : bandCurve(*eq, 0, false)) ASSERT_NEAR(v, 0.0f, 1e-3f);
  std::vector<float> response = bandCurve(*eq, 0, true);
  EXPECT_NEAR(*std::max_element(response.begin(), response.end()), 9.0f, 0.2f);
  setFromControl(param("eqbandon1"), Variant(1));
  EXPECT_EQ(bandCurve(*eq, 0, false), response);

  float values[4];
  EXPECT_FALSE(eq->getBandResponse(values, 8, 4));
  EXPECT_FALSE(eq->getBandCurve(values, -1, 4, 20, 20000));
  // Without a display range nothing is written.
  auto fresh = ObjectReference<EQComponent>::adopt(new EQComponent);
  auto data = classData(R"({"numBands": 1})");
  fresh->setClassData(*data.get());
  EXPECT_FALSE(fresh->getBandResponse(values, 0, 4));
}

TEST_F(EqComponentTest, NumbersBeyondTheFloatRangeDrawFinite) {
  // A device can send any double; the band reads it as a finite float and
  // the curve stays finite.
  IParameter* huge = eq->getParams().addFloat(-1e308, 1e308, CString("huge"), 900);
  auto data = classData(R"({"numBands": 1, "displayRange": {"minFreq": 20, "maxFreq": 20000},
      "bands": [{"freq": "huge", "q": "huge", "gain": "huge"}]})");
  eq->setClassData(*data.get());
  for (double value : {1e300, -1e300, 0.0}) {
    huge->setValue(Variant(value), false);
    EXPECT_TRUE(std::isfinite(eq->getBandFreq(0)) && std::isfinite(eq->getBandGain(0))) << value;
    for (float v : bandCurve(*eq, 0, true)) ASSERT_TRUE(std::isfinite(v)) << value;
  }
}

TEST_F(EqComponentTest, ADevicesOwnTypeListIsReadAndWrittenByItsTexts) {
  // The model lists eight types; a speaker that tells its own four, in
  // another order, has them in the tree: each entry is the type it names.
  auto types = queryReference<IListParam>(param("eqtype1"));
  ASSERT_TRUE(types);
  types->removeAll();
  for (const char* entry : {"Hi Pass", "Low Shelf", "Hi Shelf", "Parametric"}) types->appendString(String(entry));
  const int32_t codes[] = {EqBandType::kLowCut, EqBandType::kLowShelf, EqBandType::kHighShelf, EqBandType::kPeaking};
  for (int32_t value = 0; value < 4; ++value) {
    setFromControl(param("eqtype1"), Variant(value));
    EXPECT_EQ(eq->getBandType(0), codes[value]) << value;
  }
  eq->setBandType(0, EqBandType::kHighShelf);
  EXPECT_EQ(valueOf(param("eqtype1")), 2);
  eq->setBandType(0, EqBandType::kLowCut);
  EXPECT_EQ(valueOf(param("eqtype1")), 0);
  // A type the speaker has no entry for is not guessed at a position.
  eq->setBandType(0, EqBandType::kNotch);
  EXPECT_EQ(valueOf(param("eqtype1")), 0);

  // Texts of every shipped list, in any case.
  const struct {
    const char* text;
    int32_t type;
  } entries[] = {{"Bell", EqBandType::kPeaking},       {"NOTCH", EqBandType::kNotch},
                 {"All Pass", EqBandType::kAllPass},   {"high shelf", EqBandType::kHighShelf},
                 {"Band Pass", EqBandType::kBandPass}, {"High Pass", EqBandType::kLowCut},
                 {"Low Pass", EqBandType::kHighCut},   {"Butterworth 6dB", -1}};
  for (const auto& e : entries) EXPECT_EQ(EqBandType::fromEntry(String(e.text)), e.type) << e.text;
}

TEST_F(EqComponentTest, SettersSendOnlyWhatTheBandHas) {
  root->sent.clear();
  eq->setBandType(0, 3);  // LowCut: position 6
  EXPECT_EQ(valueOf(param("eqtype1")), 6);
  eq->setBandType(0, 11);  // not in the list: nothing
  eq->setBandType(0, 99);
  EXPECT_EQ(valueOf(param("eqtype1")), 6);
  eq->setBandFreq(0, 440);
  eq->setBandQ(0, 2);
  eq->setBandGain(0, -6);
  eq->setBandActive(0, true);
  eq->setBandGain(0, std::numeric_limits<float>::quiet_NaN());
  eq->setBandFreq(9, 100);
  EXPECT_EQ(root->sent, (std::vector<std::string>{"eqtype1", "eqfreq1", "eqq1", "eqgain1", "eqbandon1"}));
  EXPECT_EQ(valueOf(param("eqgain1")), -6.0);

  param("eqgain1")->setFlag(ParamFlags::kReadOnly, true);
  eq->setBandGain(0, 3);
  param("eqfreq1")->enable(false);
  eq->setBandFreq(0, 880);
  EXPECT_EQ(valueOf(param("eqgain1")), -6.0);
  EXPECT_EQ(valueOf(param("eqfreq1")), 440.0);

  eq->editBand(1, true);
  EXPECT_EQ(eq->getCurrentBand(), 1);  // the edit reaches the component
  EXPECT_TRUE(param("eqgain2")->hasFlag(ParamFlags::kEditing));
  EXPECT_TRUE(param("eqq2")->hasFlag(ParamFlags::kEditing));
  eq->editBand(1, false);
  EXPECT_FALSE(param("eqfreq2")->hasFlag(ParamFlags::kEditing));
  EXPECT_EQ(eq->getCurrentBand(), -1);
}

TEST_F(EqComponentTest, CloneBindsItsOwnParameters) {
  eq->setCurrentBand(2);
  eq->addView(nullptr);
  auto copy = ObjectReference<EQComponent>::adopt(static_cast<EQComponent*>(eq->clone()));
  EXPECT_EQ(copy->countBands(), 8);
  EXPECT_EQ(copy->getCurrentBand(), 2);
  EXPECT_EQ(copy->countViews(), 0);

  copy->setBandGain(2, 7);
  copy->setBandType(2, 12);
  EXPECT_EQ(valueOf(paramOf(copy.get(), "eqgain3")), 7.0);
  EXPECT_EQ(copy->getBandType(2), 12);
  EXPECT_EQ(valueOf(param("eqgain3")), 0.0);
  EXPECT_EQ(eq->getBandType(2), 6);
  // Its aliases stand for its own band.
  EXPECT_EQ(valueOf(paramOf(copy.get(), "selectedGain")), 7.0);
  setFromControl(paramOf(copy.get(), "eqallon"), Variant(1));
  EXPECT_FALSE(copy->isBypassed());
  EXPECT_TRUE(eq->isBypassed());
}

TEST_F(EqComponentTest, ViewsByName) {
  const Rect bounds{0, 0, 300, 120};
  EQComponent::setViewMaker(nullptr);
  EXPECT_EQ(eq->createView(CString(kCurveDisplayView), Variant(), bounds), nullptr);  // no maker

  EQComponent::setViewMaker(&recordView);
  const struct {
    const char* name;
    int32_t style, variant;
  } cases[] = {{"CurveDisplay", 16, 0},
               {"CurveDisplayTransparent", 24, 0},
               {"CurveMicroDisplay", 16, 2},
               {"CurveSelectDisplay", 16, 10}};
  for (const auto& c : cases) {
    auto view = ObjectReference<IUnknown>::adopt(eq->createView(CString(c.name), Variant(), bounds));
    EXPECT_TRUE(view) << c.name;
    EXPECT_EQ(gMadeView.source, static_cast<IEqBands*>(eq)) << c.name;
    EXPECT_EQ(gMadeView.style, c.style) << c.name;
    EXPECT_EQ(gMadeView.variant, c.variant) << c.name;
  }
  const int calls = gMadeView.calls;
  EXPECT_EQ(eq->createView(CString("curveDisplay"), Variant(), bounds), nullptr);
  EXPECT_EQ(gMadeView.calls, calls);
}

TEST(EqComponent, CreatedByName) {
  auto made = ComponentFactoryRegistry::instance()->createComponent(CString("EQComponent"), nullptr);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->isClass(&EQComponent::kClassInfo));
  auto bands = ObjectReference<IEqBands>::adopt(queryInterfaceOf<IEqBands>(made->asUnknown()));
  ASSERT_TRUE(bands);
  EXPECT_EQ(bands->countBands(), 0);
  EXPECT_EQ(bands->getCurrentBand(), 0);
  auto counter = ObjectReference<IViewCounter>::adopt(queryInterfaceOf<IViewCounter>(made->asUnknown()));
  auto curve = ObjectReference<IEqBandCurve>::adopt(queryInterfaceOf<IEqBandCurve>(made->asUnknown()));
  EXPECT_TRUE(counter && curve);
}

}  // namespace
