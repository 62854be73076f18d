/*
 * Drives XOverComponent through its parameters and reads the results back as band codes,
 * frequencies, active flags and response curves. The fixture builds a new component tree before
 * each test, so a changed parameter does not carry over to the next one. Band 0 answers to the hp
 * parameters and band 1 to the lp ones. The other tests cover a component with one band, a clone,
 * and a bare component given unusable class data.
 */
#include "dsp/crossover/xovercomponent.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/text/string.h"
#include "dsp/crossover/crossoverfilter.h"
#include "params/components/componentfactoryregistry.h"
#include "params/parameters/ilistparam.h"
#include "params/parameters/iparameter.h"
#include "tests/dsp/dspcomponenttesting.h"

namespace {

/// The shipped model's crossover ("XOverDefs": hpfreq/hptype/hpfon and
/// lpfreq/lptype/lpfon over ten filter types, display 20 Hz..20 kHz).
class XOverComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = buildShipped("DovrinDeveloperDSP");
    xover = componentAt<XOverComponent>(root.get(), "xover");
    ASSERT_TRUE(xover);
  }
  void TearDown() override { pump(); }
  IParameter* param(const char* name) const { return paramOf(xover, name); }

  ObjectReference<TestRoot> root;
  // Borrowed from the tree that root holds, so it must not be used after root lets go.
  XOverComponent* xover = nullptr;
};

// Copies the codes into a std::vector so that they compare directly with the expected lists.
std::vector<int32_t> codesOf(const XOverComponent& xover, int32_t band) {
  const Core::Vector<int32_t>& codes = xover.getBandCodes(band);
  return std::vector<int32_t>(codes.begin(), codes.end());
}

// A code adds three parts: 0x10000 for each 6 dB of slope above the first, 0x100 for the high-pass
// band, and 0, 1 or 2 for Butterworth, Bessel or Linkwitz-Riley. A 24 dB Linkwitz-Riley high-pass
// is 0x30000 + 0x100 + 2 = 0x30102.
TEST_F(XOverComponentTest, TypeListsBecomeFilterCodes) {
  // "Butterworth 6dB", "Bessel 6dB", "Butterworth 12 dB", "Bessel 12 dB",
  // "Linkwitz-Riley 12 dB", "Butterworth 18 dB", "Bessel 18 dB",
  // "Butterworth 24 dB", "Bessel 24 dB", "Linkwitz-Riley 24 dB".
  EXPECT_EQ(codesOf(*xover, 0), (std::vector<int32_t>{0x00100, 0x00101, 0x10100, 0x10101, 0x10102, 0x20100, 0x20101,
                                                      0x30100, 0x30101, 0x30102}));
  EXPECT_EQ(codesOf(*xover, 1), (std::vector<int32_t>{0x00000, 0x00001, 0x10000, 0x10001, 0x10002, 0x20000, 0x20001,
                                                      0x30000, 0x30001, 0x30002}));
  EXPECT_TRUE(codesOf(*xover, 2).empty());

  // List values count from zero, so 9 selects the last of the ten types.
  setFromControl(param("lptype"), Variant(9));
  EXPECT_EQ(xover->getBandFilterCode(1), 0x30002);
  setFromControl(param("hptype"), Variant(1));
  EXPECT_EQ(xover->getBandFilterCode(0), 0x00101);
  // A band that does not exist also gives 0, which is the code of a 6 dB Butterworth low-pass: 0
  // alone does not show that a band is missing.
  EXPECT_EQ(xover->getBandFilterCode(2), 0);

  setFromControl(param("hpfreq"), Variant(80.0));
  EXPECT_EQ(xover->getBandFreq(0), 80.0f);
  EXPECT_EQ(xover->getBandFreq(-1), 0.0f);
  setFromControl(param("lpfon"), Variant(0));
  EXPECT_FALSE(xover->isBandActive(1));
  setFromControl(param("lpfon"), Variant(1));
  EXPECT_TRUE(xover->isBandActive(1));
  EXPECT_FALSE(xover->isBandActive(2));
}

TEST_F(XOverComponentTest, BandResponses) {
  setFromControl(param("lptype"), Variant(2));  // Butterworth 12 dB
  setFromControl(param("lpfreq"), Variant(1000.0));
  // NaN fails both checks below, so an end point left unwritten cannot pass.
  std::vector<float> values(256, std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(xover->getBandResponse(values.data(), 1, 256));
  EXPECT_NEAR(values[0], 0.0f, 1e-3f);
  // 1 kHz to 20 kHz is about 4.3 octaves, which at 12 dB each gives roughly -52 dB.
  EXPECT_LT(values[255], -40.0f);

  // The ones show whether a refused call wrote to the buffer.
  float none[2] = {1, 1};
  EXPECT_FALSE(xover->getBandResponse(none, 2, 2));
  EXPECT_FALSE(xover->getBandResponse(none, -1, 2));

  // An entry without a design (6 dB Linkwitz-Riley): the list changes, the
  // codes follow, and the band has no curve.
  auto list = ObjectReference<IListParam>::adopt(queryInterfaceOf<IListParam>(param("lptype")));
  ASSERT_TRUE(list);
  // Entry 2 is the one already selected, so the code must follow the list's text although the
  // parameter's value stays the same.
  ASSERT_TRUE(list->setValueAt(2, Variant(String("Linkwitz-Riley 6dB"))));
  EXPECT_EQ(xover->getBandFilterCode(1), 0x00002);
  EXPECT_FALSE(xover->getBandResponse(none, 1, 2));
  EXPECT_EQ(none[0], 1.0f);

  // A type value the list does not reach draws as code 0.
  param("lptype")->setMax(Variant(40));
  param("lptype")->setValue(Variant(30), false);
  EXPECT_EQ(xover->getBandFilterCode(1), 0);
}

TEST_F(XOverComponentTest, EveryParameterChangeIsACurveChange) {
  SignalLog log(*xover);
  setFromControl(param("hpfreq"), Variant(120.0));
  setFromControl(param("lpfon"), Variant(0));
  setFromControl(param("hptype"), Variant(3));
  // One signal for each change, whichever band or kind of parameter it came from.
  EXPECT_EQ(log.count("curveChanged"), 3);
  EXPECT_EQ(root->sent, (std::vector<std::string>{"hpfreq", "lpfon", "hptype"}));
}

TEST_F(XOverComponentTest, HighPassWithoutDisplayRangeDrawsNothing) {
  auto channel = buildShipped("DovrinChannelDSP");
  auto* hpf = componentAt<XOverComponent>(channel.get(), "hpf");
  ASSERT_TRUE(hpf);
  EXPECT_EQ(hpf->getBandFilterCode(0), 0x30102);  // the default: "Linkwitz-Riley 24 dB"
  EXPECT_EQ(hpf->getBandFreq(0), 100.0f);
  EXPECT_TRUE(codesOf(*hpf, 1).empty());
  EXPECT_EQ(hpf->getBandFilterCode(1), 0);
  float values[4] = {1, 1, 1, 1};
  // Refused although the band has a valid code and frequency, and the buffer keeps its ones.
  EXPECT_FALSE(hpf->getBandResponse(values, 0, 4));
  EXPECT_EQ(values[0], 1.0f);
}

TEST_F(XOverComponentTest, CloneKeepsCodesAndBindsItsOwnParameters) {
  setFromControl(param("lptype"), Variant(4));
  auto copy = ObjectReference<XOverComponent>::adopt(static_cast<XOverComponent*>(xover->clone()));
  EXPECT_EQ(codesOf(*copy.get(), 1), codesOf(*xover, 1));
  EXPECT_EQ(copy->getDisplayRange().maxFreq, 20000.0f);
  EXPECT_EQ(copy->getBandFilterCode(1), 0x10002);
  // Only the copy's parameter moves: entry 7 gives 0x30000 there, while the original stays at
  // entry 4.
  paramOf(copy.get(), "lptype")->setValue(Variant(7), false);
  EXPECT_EQ(copy->getBandFilterCode(1), 0x30000);
  EXPECT_EQ(xover->getBandFilterCode(1), 0x10002);
}

TEST(XOverComponent, CreatedByNameWithoutBands) {
  auto made = ComponentFactoryRegistry::instance()->createComponent(CString("XOverComponent"), nullptr);
  ASSERT_TRUE(made && made->isClass(&XOverComponent::kClassInfo));
  auto* xover = static_cast<XOverComponent*>(made.get());
  // Neither entry makes a usable band: one is a bare number, the other names a parameter that this
  // component, created alone, does not have.
  auto data = classData(R"({"bands": [3, {"freq": "nothing"}]})");
  xover->setClassData(*data.get());
  EXPECT_EQ(xover->getBandFreq(0), 0.0f);
  EXPECT_EQ(xover->getBandFilterCode(0), 0);
  EXPECT_FALSE(xover->isBandActive(0));
  auto source =
      ObjectReference<ICrossoverCurveSource>::adopt(queryInterfaceOf<ICrossoverCurveSource>(made->asUnknown()));
  EXPECT_TRUE(source);
}

}  // namespace
