/*
 * Checks the formatters that turn values into display text and back, along with the rounding and
 * the fixed date form. The tests get each formatter by name from the factory, as other code would,
 * after making sure the system formatters are registered. A scan returns whether it understood the
 * text, and a formatter that refuses must leave the value alone. The tests therefore put a marker
 * into the value first and look for it after a failure.
 */
#include "core/formatters/systemformatters.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/formatters/formatterfactory.h"
#include "core/formatters/iformatter.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/portabledatetime.h"
#include "core/values/roundtoint.h"
#include "core/values/variant.h"

namespace {

// The formatter registered under name (the system formatters entered first).
ObjectReference<IFormatter> systemFormatter(const char* name) {
  // Registering again does no harm, so each lookup does it and no test depends on another having
  // run first.
  SystemFormatters::registerFormatters();
  return FormatterFactory::createFormatter(CString(name));
}

std::string print(const ObjectReference<IFormatter>& f, const Variant& v) {
  String s;
  EXPECT_TRUE(f->print(s, v));
  return toUtf8(s);
}

// The scanned value, or "false" with the value left at its marker.
bool scan(const ObjectReference<IFormatter>& f, const char* input, Variant& out) {
  // The input is read as UTF-8, the encoding toUtf8 produces, so printed text can be passed
  // straight back in.
  return f->scan(out, String(input, TextEncoding::UTF8));
}

TEST(SystemFormatters, AreRegisteredInOrderAndOnce) {
  SystemFormatters::registerFormatters();
  SystemFormatters::registerFormatters();
  const char* names[] = {"System.Duration", "System.ByteSize",         "System.BytesPerSecond", "System.Percent",
                         "System.DateTime", "System.PortableDateTime", "System.TimeAgo",        "System.PlusOne"};
  auto& list = FormatterFactory::getList();
  // The list is shared by the whole process and may hold other formatters, so the order is checked
  // from the position of the first name and not from index 0.
  int first = -1;
  for (int i = 0; i < list.count(); i++)
    if (std::string(list.at(i)->name) == names[0]) first = i;
  ASSERT_GE(first, 0);
  ASSERT_GE(list.count(), first + 8);
  for (int i = 0; i < 8; i++) EXPECT_STREQ(list.at(first + i)->name, names[i]);

  for (const char* name : names) {
    auto made = systemFormatter(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->getName(), name);
    EXPECT_EQ(made->getFlags(), std::string(name) == "System.Percent" ? IFormatter::kNormalized : 0) << name;
  }
  EXPECT_EQ(IFormatter::kNormalized, 1);
}

TEST(SystemFormatters, PercentPrintsRoundedAwayFromZero) {
  auto percent = systemFormatter("System.Percent");
  struct Case {
    Variant value;
    const char* text;
  } cases[] = {
      {Variant(0.5), "50%"},         {Variant(0.004), "0%"}, {Variant(0.125), "13%"},         {Variant(-0.125), "-13%"},
      {Variant(int64_t(2)), "200%"}, {Variant("x"), "0%"},   {Variant(1e300), "2147483647%"},
  };
  for (const Case& c : cases) EXPECT_EQ(print(percent, c.value), c.text);
}

// Reads the number at the start and divides it by 100. A comma serves as decimal sign, so " 12,5
// %" gives 0.125. Text that starts with anything but a finite number is refused, which covers
// "inf" and "%50".
TEST(SystemFormatters, PercentScansTheLeadingNumber) {
  auto percent = systemFormatter("System.Percent");
  struct Case {
    const char* input;
    bool ok;
    double value;
  } cases[] = {
      {"50", true, 0.5}, {"50%", true, 0.5}, {" 12,5 %", true, 0.125}, {"-20", true, -0.2},
      {"abc", false, 0}, {"", false, 0},     {"inf", false, 0},        {"%50", false, 0},
  };
  for (const Case& c : cases) {
    Variant v(int64_t(-1));
    EXPECT_EQ(scan(percent, c.input, v), c.ok) << c.input;
    if (c.ok)
      EXPECT_DOUBLE_EQ(v.asDouble(), c.value) << c.input;
    else
      EXPECT_EQ(v.asInt(), -1) << c.input;
  }
}

// Each unit is a factor of 1024, so "1.5 MB" is 1572864 bytes. A number without a known unit
// counts as bytes, which is why "2 kb" gives 2, and a unit without a number is refused.
TEST(SystemFormatters, ByteSizeScansUnits) {
  auto size = systemFormatter("System.ByteSize");
  struct Case {
    const char* input;
    bool ok;
    double value;
  } cases[] = {
      {"2 KB", true, 2048.0},
      {"1.5 MB", true, 1.5 * 1024 * 1024},
      {"3 GB", true, 3.0 * 1024 * 1024 * 1024},
      {"512", true, 512},
      {"512 B", true, 512},
      {"1 KB MB", true, 1024},  // "KB" is searched first
      {"2 kb", true, 2},        // units are case-sensitive
      {"KB", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    Variant v(int64_t(-1));
    EXPECT_EQ(scan(size, c.input, v), c.ok) << c.input;
    if (c.ok)
      EXPECT_DOUBLE_EQ(v.asDouble(), c.value) << c.input;
    else
      EXPECT_EQ(v.asInt(), -1) << c.input;
  }
  // What it prints, it reads back (to the precision printed).
  Variant back;
  // 1536 prints as "1.5 KB" and reads back as 1.5 * 1024 = 1536. A value that needs more digits
  // than are printed would not come back exactly.
  ASSERT_TRUE(scan(size, print(size, Variant(1536.0)).c_str(), back));
  EXPECT_DOUBLE_EQ(back.asDouble(), 1536.0);
}

TEST(SystemFormatters, LocaleWordedPrints) {
  EXPECT_EQ(print(systemFormatter("System.ByteSize"), Variant(int64_t(1536))), "1.5 KB");
  // NaN has no size to show, so the print succeeds with empty text.
  EXPECT_EQ(print(systemFormatter("System.ByteSize"), Variant(std::numeric_limits<double>::quiet_NaN())), "");
  EXPECT_EQ(print(systemFormatter("System.BytesPerSecond"), Variant(2048.0)), "2.0 KB/s");
  // 3723 seconds are 3600 + 2 * 60 + 3.
  EXPECT_EQ(print(systemFormatter("System.Duration"), Variant(3723.0)), "1:02:03");
  EXPECT_EQ(print(systemFormatter("System.Duration"), Variant("text")), "0:00");
}

// A duration is a number of seconds: "1:30" is 90, and "2 h 5 min" is 7200 + 300 = 7500. The whole
// text must be a duration, so words behind a valid start make the scan fail.
TEST(SystemFormatters, DurationScansThroughTheLocale) {
  auto duration = systemFormatter("System.Duration");
  Variant v(int64_t(-1));
  ASSERT_TRUE(scan(duration, "1:30", v));
  EXPECT_DOUBLE_EQ(v.asDouble(), 90);
  ASSERT_TRUE(scan(duration, "2 h 5 min", v));
  EXPECT_DOUBLE_EQ(v.asDouble(), 7500);
  // The value still holds 7500, so the marker is set again before the failing scans.
  v = int64_t(-1);
  EXPECT_FALSE(scan(duration, "soon", v));
  EXPECT_FALSE(scan(duration, "1:30 and more", v));
  EXPECT_EQ(v.asInt(), -1);
}

TEST(SystemFormatters, UnsupportedScansLeaveTheValue) {
  for (const char* name : {"System.BytesPerSecond", "System.DateTime", "System.PortableDateTime", "System.TimeAgo"}) {
    auto made = systemFormatter(name);
    Variant v(int64_t(5));
    EXPECT_FALSE(scan(made, "12", v)) << name;
    EXPECT_EQ(v.asInt(), 5) << name;
  }
}

// These formatters report false and leave the target text as it was, so a caller must look at the
// result before using the text.
TEST(SystemFormatters, PlainFormattersPrintNothing) {
  for (const char* name : {"System.PortableDateTime", "System.TimeAgo"}) {
    auto made = systemFormatter(name);
    String s("as it was");
    EXPECT_FALSE(made->print(s, Variant(1.0))) << name;
    EXPECT_EQ(toUtf8(s), "as it was");
  }
}

// In contrast to the formatters that print nothing, this one reports success and clears the old
// text when the value holds no date object.
TEST(SystemFormatters, DateTimeWithoutADateObjectIsEmpty) {
  auto date = systemFormatter("System.DateTime");
  String s("old");
  EXPECT_TRUE(date->print(s, Variant(3.0)));
  EXPECT_TRUE(s.isEmpty());
}

// Shows an index that counts from 0 as a number that counts from 1. Fractions are cut towards zero
// before the addition: 4.9 becomes 4 and prints 5, and -1.5 becomes -1 and prints 0.
TEST(SystemFormatters, PlusOneShiftsIndexes) {
  auto plus = systemFormatter("System.PlusOne");
  EXPECT_EQ(print(plus, Variant(int64_t(0))), "1");
  EXPECT_EQ(print(plus, Variant(4.9)), "5");
  EXPECT_EQ(print(plus, Variant(-1.5)), "0");
  EXPECT_EQ(print(plus, Variant(int64_t(0x1FFFFFFFF))), "0");  // the low 32 bits: -1
  // The value is narrowed to 32 bits but the addition is wider, so the largest 32-bit integer does
  // not wrap to a negative number.
  EXPECT_EQ(print(plus, Variant(int64_t(2147483647))), "2147483648");
  EXPECT_EQ(print(plus, Variant("x")), "1");

  struct Case {
    const char* input;
    bool ok;
    int64_t value;
  } cases[] = {
      {"1", true, 0},    {" 7 ", true, 6}, {"4.9", true, 3},  {"0", true, -1},
      {"abc", false, 0}, {"", false, 0},   {"1 2", false, 0},
  };
  // Scanning reverses the shift: "4.9" is cut to 4 and gives 3, and "0" gives -1. Blanks around
  // the number are accepted, but a second number makes the scan fail. The value stays an integer
  // in either case.
  for (const Case& c : cases) {
    Variant v(int64_t(99));
    EXPECT_EQ(scan(plus, c.input, v), c.ok) << c.input;
    EXPECT_TRUE(v.isInt());
    EXPECT_EQ(v.asInt64(), c.ok ? c.value : 99) << c.input;
  }
}

// Results outside the 32-bit range stop at its ends, and NaN gives 0. The smallest integer is
// written as a subtraction because 2147483648 does not fit an int before the minus sign is
// applied.
TEST(RoundToInt, HalvesAwayFromZero) {
  struct Case {
    double x;
    int32_t r;
  } cases[] = {{0.5, 1},
               {-0.5, -1},
               {0.49, 0},
               {-0.49, 0},
               {12.5, 13},
               {-12.5, -13},
               {1e300, 2147483647},
               {-1e300, -2147483647 - 1},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(roundToInt(c.x), c.r) << c.x;
}

// The fields are year, month, day, hour, minute, second and millisecond. They are padded with
// zeros and not checked against the calendar, so an empty DateTime prints as zeros.
TEST(PortableDateTime, FormatsTheFixedForm) {
  EXPECT_EQ(toUtf8(formatPortableDateTime(DateTime{2021, 3, 7, 9, 5, 0, 42})), "2021/03/07 09:05:00.042");
  EXPECT_EQ(toUtf8(formatPortableDateTime(DateTime{})), "0000/00/00 00:00:00.000");
}

// The date is required, while the time may be left out or stop early, and the fields not given
// become 0. A failed scan keeps what it read up to the mismatch: "20211/03/07" takes 2021 as the
// year and then finds 1 where a slash is due. A caller must not use the date after false.
TEST(PortableDateTime, ScansWhatParsesAndRefusesTheRest) {
  struct Case {
    const char* input;
    bool ok;
    DateTime expected;
  } cases[] = {
      {"2021/03/07 09:05:00.042", true, {2021, 3, 7, 9, 5, 0, 42}},
      {"2021/03/07", true, {2021, 3, 7, 0, 0, 0, 0}},
      {"2021/03/07 09:05", true, {2021, 3, 7, 9, 5, 0, 0}},
      {"2021/03/0709:05", true, {2021, 3, 7, 9, 5, 0, 0}},  // a blank of the form matches none too
      {" 2021/ 3/ 7", true, {2021, 3, 7, 0, 0, 0, 0}},
      {"2021/03/07 09:05:00.042 trailing", true, {2021, 3, 7, 9, 5, 0, 42}},
      {"20211/03/07", false, {2021, 0, 0, 0, 0, 0, 0}},  // the year is four characters at most
      {"2021-03-07", false, {2021, 0, 0, 0, 0, 0, 0}},
      {"2021/03", false, {2021, 3, 0, 0, 0, 0, 0}},
      {"yesterday", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    // Starting with ones shows that the scan clears the fields, even for input it refuses.
    DateTime d{1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(scanPortableDateTime(d, String(c.input)), c.ok) << c.input;
    EXPECT_EQ(d, c.expected) << c.input;
  }
}

// Uses the last moment of a year, so the fields after the year have their highest usual values and
// fill their full width.
TEST(PortableDateTime, RoundTrips) {
  DateTime d{1999, 12, 31, 23, 59, 59, 999};
  DateTime back;
  ASSERT_TRUE(scanPortableDateTime(back, formatPortableDateTime(d)));
  EXPECT_EQ(back, d);
}

}  // namespace
