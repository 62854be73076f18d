// Numbers under a decimal-comma locale, as the display library sets the
// user's: the settings file reads its fractions back as numbers, and a value
// typed into a float parameter is taken with the comma and with '.'.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "params/parameters/floatparam.h"
#include "persistence/settings/xmlsettings.h"
#include "persistence/urls/url.h"
#include "tests/support/decimalcommalocale.h"
#include "tests/support/testhome.h"

namespace {

// The locale is built once for the suite: building it takes long.
class NumbersUnderADecimalCommaLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { comma = new DecimalCommaLocale; }
  static void TearDownTestSuite() {
    delete comma;
    comma = nullptr;
  }
  void SetUp() override {
    if (!comma->available()) GTEST_SKIP() << "no locale sources to build a decimal-comma locale from";
  }
  static inline DecimalCommaLocale* comma = nullptr;
};

TEST_F(NumbersUnderADecimalCommaLocale, SettingsFractionsReadBackAsNumbers) {
  TestHome home("dovrin-settings-comma");

  const double fractions[] = {1.5, 0.1, -3.25, 2.5e-07};
  {
    XmlSettings settings(String("CommaNumbers"));
    Attributes& section = settings.getSectionAttributes(String("Numbers"));
    for (size_t i = 0; i < std::size(fractions); ++i)
      section.setAttribute(CString("n").appendFormatted("%zu", i), Variant(fractions[i]), 0);
    ASSERT_TRUE(settings.flush());
  }
  XmlSettings again(String("CommaNumbers"));
  ASSERT_TRUE(again.restore());
  Attributes& section = again.getSectionAttributes(String("Numbers"));
  for (size_t i = 0; i < std::size(fractions); ++i) {
    Variant value;
    ASSERT_TRUE(section.getAttribute(value, CString("n").appendFormatted("%zu", i))) << fractions[i];
    EXPECT_TRUE(value.isFloat()) << fractions[i];
    EXPECT_EQ(value.asDouble(), fractions[i]);
  }
}

TEST_F(NumbersUnderADecimalCommaLocale, ATypedValueTakesTheCommaAndThePoint) {
  for (const char* typed : {"1,5", "1.5", " 1,5 ", "+1.5", "15e-1", "15,0E-1"}) {
    auto param = makeObject<FloatParam>(-10, 10);
    param->fromString(String(typed), false);
    EXPECT_EQ(param->getDoubleValue(), 1.5) << typed;
  }
  // A second separator, grouping or a trailing unit is no number.
  for (const char* typed : {"1,5,0", "1.5,0", "1,5 dB", ",", "1,5e"}) {
    auto param = makeObject<FloatParam>(-10, 10);
    param->setValue(Variant(2.0), false);
    param->fromString(String(typed), false);
    EXPECT_EQ(param->getDoubleValue(), 2.0) << typed;
  }
}

}  // namespace
