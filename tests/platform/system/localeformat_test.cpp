/*
 * Checks how durations, byte sizes, rates and dates are printed into caller-supplied buffers, and
 * how durations are read back from text. The print calls return the number of characters written
 * or -1 on refusal, while scanDuration returns 0 on success and leaves its output alone on
 * failure. The small helpers at the top wrap a print call and give back a string. One test sends
 * printed durations through the scanner, so a change to either side must keep the two in step.
 */
#include "platform/system/locale/localeformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/system/locale/localemanager.h"

namespace {

const ILocaleFormat& format() { return *GetLocaleManager()->getFormat(); }

std::string duration(double seconds, bool withFraction = false) {
  // The buffer is local, and the return copies it into a string before it goes.
  char buffer[64];
  format().printDuration(buffer, sizeof buffer, seconds, withFraction);
  return buffer;
}

std::string byteSize(double bytes) {
  char buffer[64];
  format().printByteSize(buffer, sizeof buffer, bytes, 0);
  return buffer;
}

TEST(LocaleFormat, PrintsDurations) {
  // Rounding comes before the split into fields: 59.6 becomes 60 and prints "1:00", not "0:60".
  // Hours don't roll over into days, so 90000 / 3600 gives "25:00:00". -0.2 rounds to zero and
  // loses its sign.
  struct Case {
    double seconds;
    bool fraction;
    const char* text;
  } cases[] = {
      {0, false, "0:00"},       {42, false, "0:42"},        {59.6, false, "1:00"},          {725, false, "12:05"},
      {3723, false, "1:02:03"}, {90000, false, "25:00:00"}, {3723.25, true, "1:02:03.250"}, {59.9996, true, "1:00.000"},
      {-65, false, "-1:05"},    {-0.2, false, "0:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(duration(c.seconds, c.fraction), c.text) << c.seconds;
}

TEST(LocaleFormat, RefusesDurationsThatCannotBeShown) {
  // Filled beforehand, so the empty text shows that a refused call still ends the buffer.
  char buffer[16] = "x";
  EXPECT_EQ(format().printDuration(buffer, sizeof buffer, std::nan(""), false), -1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(format().printDuration(buffer, sizeof buffer, std::numeric_limits<double>::infinity(), false), -1);
  EXPECT_EQ(format().printDuration(buffer, sizeof buffer, 1e300, false), -1);
  EXPECT_EQ(format().printDuration(nullptr, 0, 5, false), -1);
}

TEST(LocaleFormat, CutsTextsToTheBuffer) {
  // Room for three characters and the closing zero. The result counts what was written, 3, and not
  // the 7 characters of "1:02:03".
  char buffer[4];
  EXPECT_EQ(format().printDuration(buffer, sizeof buffer, 3723, false), 3);
  EXPECT_STREQ(buffer, "1:0");
  char one[1] = {'x'};
  EXPECT_EQ(format().printByteSize(one, 1, 5000, 0), 0);
  EXPECT_EQ(one[0], 0);
}

TEST(LocaleFormat, PrintsByteSizesAndRates) {
  // Units step by 1024, so 1536 gives 1.5 KB. Bytes show no decimals, KB and MB one, GB two. GB is
  // the largest unit here, so 5000 of them stay GB.
  struct Case {
    double bytes;
    const char* text;
  } cases[] = {
      {0, "0 B"},
      {512, "512 B"},
      {1536, "1.5 KB"},
      {20 * 1048576.0, "20.0 MB"},
      {3 * 1073741824.0, "3.00 GB"},
      {5000 * 1073741824.0, "5000.00 GB"},
      {-2048, "-2.0 KB"},
  };
  for (const Case& c : cases) EXPECT_EQ(byteSize(c.bytes), c.text) << c.bytes;

  char buffer[32];
  format().printBytesPerSecond(buffer, sizeof buffer, 1536, 0);
  EXPECT_STREQ(buffer, "1.5 KB/s");
  EXPECT_EQ(format().printByteSize(buffer, sizeof buffer, std::nan(""), 0), -1);
}

TEST(LocaleFormat, PrintsDatesAndTimes) {
  DateTime d{2021, 3, 7, 9, 5, 0, 42};
  char buffer[32];
  format().printDate(buffer, sizeof buffer, d, 0);
  EXPECT_STREQ(buffer, "2021-03-07");
  format().printTime(buffer, sizeof buffer, d.getTime(), 0);
  EXPECT_STREQ(buffer, "09:05:00");
  // An empty date is no error: it prints as empty text and returns 0, unlike the -1 for a number
  // that can't be shown.
  EXPECT_EQ(format().printDate(buffer, sizeof buffer, DateTime{}, 0), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(LocaleFormat, ScansDurations) {
  const int both = kDurationClock | kDurationUnits;
  // With flags 1 the whole text must be a duration. With 0 trailing text is ignored, so "12:05
  // left" gives 12 * 60 + 5 = 725. The mode limits the accepted forms, but a bare number counts as
  // seconds, also after a unit: "2 min 5" is 125.
  struct Case {
    const char* text;
    int mode;
    int flags;
    bool ok;
    double seconds;
  } cases[] = {
      {"1:02:03", both, 1, true, 3723},
      {"12:05", both, 1, true, 725},
      {"  1:02:03.25 ", both, 1, true, 3723.25},
      {"0:42,5", both, 1, true, 42.5},
      {"-1:05", both, 1, true, -65},
      {"90", both, 1, true, 90},
      {"90", kDurationClock, 1, true, 90},
      {"1 h 30 min", both, 1, true, 5400},
      {"1h30m", both, 1, true, 5400},
      {"250 ms", both, 1, true, 0.25},
      {"1.5 HOURS", both, 1, true, 5400},
      {"2 min 5", both, 1, true, 125},
      {"1:60", both, 1, false, 0},       // seconds field out of range
      {"1:2:3:4", both, 1, false, 0},    // too many fields
      {"5 parsecs", both, 1, false, 0},  // not a unit
      {"1 h", kDurationClock, 1, false, 0},
      {"1:30", kDurationUnits, 1, false, 0},
      {"12:05 left", both, 1, false, 0},
      {"12:05 left", both, 0, true, 725},
      {"abc", both, 0, false, 0},
      {"", both, 0, false, 0},
      {"1e400", both, 1, false, 0},
      {"99999999999999 h", both, 1, false, 0},
  };
  for (const Case& c : cases) {
    // No case expects -7, so finding it afterwards proves that a failed scan wrote nothing.
    double value = -7;
    int32_t r = format().scanDuration(value, c.text, c.mode, c.flags);
    EXPECT_EQ(r == 0, c.ok) << c.text;
    if (c.ok)
      EXPECT_DOUBLE_EQ(value, c.seconds) << c.text;
    else
      EXPECT_EQ(value, -7) << c.text;
  }
  double value = 3;
  EXPECT_NE(format().scanDuration(value, nullptr, both, 0), 0);
  EXPECT_EQ(value, 3);
}

TEST(LocaleFormat, ReadsOnlyTheBoundedStartOfALongText) {
  std::string text(LocaleFormat::kMaxScanText, '1');
  text += " h";  // beyond what is read: the digits alone are seconds
  double value = 0;
  EXPECT_NE(format().scanDuration(value, text.c_str(), kDurationUnits, 0), 0);  // too large
  // The spaces and the 5 fill the bound exactly, so the "h" is cut off and the result is 5
  // seconds, not 18000.
  std::string small = std::string(LocaleFormat::kMaxScanText - 1, ' ') + "5 h";
  ASSERT_EQ(format().scanDuration(value, small.c_str(), kDurationUnits, 0), 0);
  EXPECT_EQ(value, 5);  // the unit lies beyond the bound
}

TEST(LocaleFormat, PrintedDurationsScanBack) {
  // Whole seconds only, because duration prints without a fraction by default. 123456 goes out as
  // "34:17:36" and must come back exactly.
  for (double s : {0.0, 1.0, 59.0, 61.0, 3599.0, 3600.0, 86399.0, 123456.0}) {
    double back = -1;
    ASSERT_EQ(format().scanDuration(back, duration(s).c_str(), kDurationClock | kDurationUnits, 1), 0) << s;
    EXPECT_EQ(back, s);
  }
}

TEST(LocaleManager, AnswersLanguageAndOneFormatter) {
  EXPECT_STREQ(GetLocaleManager()->getLanguage(), "en");
  EXPECT_EQ(GetLocaleManager()->getFormat(), GetLocaleManager()->getFormat());
}

}  // namespace
