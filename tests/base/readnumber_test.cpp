// The one number reader: '.' always, the user's separator only when given,
// the same whatever locale the process runs in.
#include "base/formatters/readnumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// With an empty separator only '.' is accepted. The value column counts only where reads is true.
struct Case {
  const char* text;
  const char* separator;
  bool reads;
  double value;
};

TEST(ReadNumber, WholeTextsWithAndWithoutTheUsersSeparator) {
  // The separator is accepted beside '.', but a number may hold just one decimal mark, so "1.5,5"
  // fails even with ','. U+066B takes two bytes in UTF-8, so a separator can't be compared as a
  // single char.
  const Case cases[] = {
      {"1.5", "", true, 1.5},   {"-3.25", "", true, -3.25},  {"+2", "", true, 2},
      {".5", "", true, 0.5},    {"5.", "", true, 5},         {"2.5e-07", "", true, 2.5e-07},
      {"1E3", "", true, 1000},  {"1,5", "", false, 0},       {"1,5", ",", true, 1.5},
      {"1.5", ",", true, 1.5},  {"1,5", "\u066B", false, 0}, {"1\u066B5", "\u066B", true, 1.5},
      {"1.5,5", ",", false, 0}, {"1..5", "", false, 0},      {"", "", false, 0},
      {"-", "", false, 0},      {".", "", false, 0},         {"e5", "", false, 0},
      {"2e", "", false, 0},     {"2e+", "", false, 0},       {" 1", "", false, 0},
      {"1 ", "", false, 0},     {"0x10", "", false, 0},      {"inf", "", false, 0},
      {"nan", "", false, 0},    {"1'000", "", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects -99, so finding it afterwards proves that a failed read left the output
    // alone.
    double value = -99;
    EXPECT_EQ(Core::readNumber(c.text, value, c.separator), c.reads) << c.text << " / " << c.separator;
    EXPECT_EQ(value, c.reads ? c.value : -99) << c.text << " / " << c.separator;
  }
}

TEST(ReadNumber, APrefixStopsBeforeAUnitAndRangesEndInInfinityOrZero) {
  double value = 0;
  EXPECT_EQ(Core::readNumberPrefix("12.5 dB", value), 4u);
  EXPECT_EQ(value, 12.5);
  EXPECT_EQ(Core::readNumberPrefix("3e", value), 1u);  // "e" without digits is the unit's
  EXPECT_EQ(value, 3);
  EXPECT_EQ(Core::readNumberPrefix("dB 1", value), 0u);
  // Nothing was read, so the 3 from the previous call remains.
  EXPECT_EQ(value, 3);
  ASSERT_EQ(Core::readNumberPrefix("1e999", value), 5u);
  EXPECT_TRUE(std::isinf(value));
  ASSERT_EQ(Core::readNumberPrefix("-1e-999", value), 7u);
  // Also accepts negative zero, which compares equal to 0.0.
  EXPECT_EQ(value, 0.0);
  ASSERT_TRUE(Core::readNumber("4.9406564584124654e-324", value));
  // The smallest positive double must survive and not be flushed to zero.
  EXPECT_EQ(value, std::nextafter(0.0, 1.0));
}

}  // namespace
