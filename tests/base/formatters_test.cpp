/*
 * Checks number formatters, the registry that finds them by name, and the text helpers beneath
 * them: the float scanner, the fixed-size string buffer and the tokenizer. Printing and scanning
 * both go through a FormatterData, which carries the buffer or the text, the value and an optional
 * range. The registry does more than look up: a name of the form base/min/max makes a range
 * formatter around an already registered base and keeps it for the next lookup. Most tests are
 * tables, with the edge cases set beside the ordinary ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/floatformatter.h"
#include "base/formatters/formatterregistrylist.h"
#include "base/formatters/intformatter.h"
#include "base/formatters/percentformatter.h"
#include "base/formatters/rangeformatter.h"
#include "base/formatters/scanfloat.h"
#include "base/formatters/stringtokenizer.h"

namespace {

using Core::FormatterData;
using Core::FormatterRegistryList;

// The buffer is one byte longer than the size passed on and filled with '#', so a write past the
// end shows in the last byte. The size must be at least 1 here, because the result is read as a
// terminated string.
std::string printWith(const Core::Formatter& f, float value, const float* range = nullptr, int size = 256) {
  std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
  FormatterData data = FormatterData::forPrint(buffer.data(), size, value, range);
  f.print(data);
  EXPECT_EQ(buffer[static_cast<size_t>(size)], '#') << "wrote past the given size";
  return std::string(buffer.data());
}

TEST(FormatterTest, BuiltInsPrintTheirTable) {
  FormatterRegistryList list;
  struct Case {
    const char* name;
    float value;
    const char* text;
  };
  // The percent formatters first round to tenths of a percent, which is why percent.2 prints
  // 0.1234 as 123 tenths, "12.30 %", and not as 12.34. The same whole number of tenths saturates
  // for 1e20: 2147483647 tenths print as 214748365 without decimals. The int formatter cuts
  // towards zero and turns NaN into 0.
  const Case cases[] = {
      {"int", 3.99f, "3"},
      {"int", -3.99f, "-3"},
      {"int", 0.f, "0"},
      {"int", 1e20f, "2147483647"},  // saturates instead of an undefined cast
      {"int", -1e20f, "-2147483648"},
      {"int", std::numeric_limits<float>::quiet_NaN(), "0"},
      {"float", 1.005f, "1.00"},
      {"float", -6.f, "-6.00"},
      {"float", 1234.5f, "1234.50"},
      {"percent", 0.5f, "50 %"},
      {"percent", 0.0049f, "0 %"},
      {"percent.1", 0.1234f, "12.3 %"},
      {"percent.1", 0.25f, "25.0 %"},
      {"percent.1", -0.0125f, "-1.3 %"},
      {"percent.2", 0.1234f, "12.30 %"},
      {"percent.2", 1.f, "100.00 %"},
      {"percent", 1e20f, "214748365 %"},  // saturated tenths, not an undefined cast
  };
  for (const Case& c : cases) {
    Core::Formatter* f = list.findFormatter(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(printWith(*f, c.value), c.text) << c.name << " " << c.value;
  }
}

// The unit follows after one space; a formatter without a unit, such as the built-in int, prints
// no trailing space.
TEST(FormatterTest, UnitsFollowTheNumber) {
  Core::IntFormatter hz("hz", "Hz");
  Core::FloatFormatter db("db", "dB");
  EXPECT_EQ(printWith(hz, 440.7f), "440 Hz");
  EXPECT_EQ(printWith(db, -6.f), "-6.00 dB");
}

TEST(FormatterTest, PrintKeepsToTheBufferSize) {
  FormatterRegistryList list;
  struct Case {
    const char* name;
    float value;
    int size;
    const char* text;
  };
  // The size includes the terminator: 123 in 3 bytes leaves "12", and 1 byte holds only the
  // terminator. The cut may fall after the decimal point, as in "12.".
  const Case cases[] = {
      {"int", 123.f, 3, "12"},         {"int", 123.f, 1, ""},     {"float", 123.4f, 4, "123"},
      {"percent.1", 0.123f, 4, "12."}, {"percent", 0.5f, 2, "5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printWith(*list.findFormatter(c.name), c.value, nullptr, c.size), c.text) << c.name << " size " << c.size;

  // No buffer, or no room: nothing is written.
  FormatterData none = FormatterData::forPrint(nullptr, 16, 1.f);
  list.findFormatter("percent")->print(none);
  char one = '#';
  // With size 0 not even a terminator may be written, so the single byte has to keep its '#'.
  FormatterData zero = FormatterData::forPrint(&one, 0, 1.f);
  list.findFormatter("int")->print(zero);
  list.findFormatter("percent")->print(zero);
  EXPECT_EQ(one, '#');
}

TEST(FormatterTest, ScanTables) {
  FormatterRegistryList list;
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    float value;
  };
  const float kept = 42.f;  // the value before the scan
  // A number at the start is enough and the rest is ignored, so "12abc" gives 12. The int
  // formatter saturates at the largest 64-bit value. Percent texts are divided by 100, with a
  // comma accepted as the decimal point: "12,5" becomes 0.125. On failure int and percent keep the
  // old value, but float overwrites it with 0, so a caller must check the result before using the
  // value.
  const Case cases[] = {
      {"int", "12abc", true, 12.f},        {"int", "  -7 dB", true, -7.f},
      {"int", "abc", false, kept},         {"int", "", false, kept},
      {"int", nullptr, false, kept},       {"int", "99999999999999999999999", true, 9223372036854775807.f},
      {"float", "1,5", true, 1.5f},        {"float", "-2.25 dB", true, -2.25f},
      {"float", "dB", false, 0.f},  // a failed float scan leaves 0
      {"float", "inf", false, 0.f},        {"float", "nan", false, 0.f},
      {"percent.1", "12,5", true, 0.125f}, {"percent", "50 %", true, 0.5f},
      {"percent", "%", false, kept},       {"percent", "info", false, kept},
  };
  for (const Case& c : cases) {
    FormatterData data = FormatterData::forScan(c.text);
    data.value = kept;
    EXPECT_EQ(list.findFormatter(c.name)->scan(data), c.ok) << c.name << " '" << (c.text ? c.text : "(null)") << "'";
    EXPECT_FLOAT_EQ(data.value, c.value) << c.name << " '" << (c.text ? c.text : "(null)") << "'";
  }
}

TEST(FormatterTest, ScanFloatTable) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  // Leading blanks, one sign, either decimal mark and an exponent are accepted, and text after the
  // number is ignored. Two signs, infinities, NaN and values beyond the float range such as 1e60
  // are refused.
  const Case cases[] = {
      {"3.25", true, 3.25f}, {" +3.5kHz", true, 3.5f}, {"-0,75", true, -0.75f}, {"1e3", true, 1000.f},
      {".5", true, 0.5f},    {"", false, 0.f},         {nullptr, false, 0.f},   {"x1", false, 0.f},
      {"+-1", false, 0.f},   {"1e60", false, 0.f},     {"-inf", false, 0.f},    {"NaN", false, 0.f},
  };
  for (const Case& c : cases) {
    // Starts at neither 0 nor a table value, so the zero written on failure is visible.
    float out = 99.f;
    EXPECT_EQ(Core::scanFloat(out, c.text), c.ok) << (c.text ? c.text : "(null)");
    EXPECT_FLOAT_EQ(out, c.value) << (c.text ? c.text : "(null)");
  }
  // Only the first 127 characters are looked at.
  std::string longText = std::string(127, ' ') + "5";
  float out = 1.f;
  EXPECT_FALSE(Core::scanFloat(out, longText.c_str()));
  // The 5 is now the 127th character and the 7 the 128th, so the number is cut to 5 and the scan
  // still succeeds.
  longText = std::string(126, ' ') + "57";
  EXPECT_TRUE(Core::scanFloat(out, longText.c_str()));
  EXPECT_FLOAT_EQ(out, 5.f);
}

TEST(FormatterRegistryListTest, LookupByExactNameInRegistrationOrder) {
  FormatterRegistryList list;
  // A new list already holds the five built-ins before anything is added.
  ASSERT_EQ(list.count(), 5);
  const char* names[] = {"int", "float", "percent", "percent.1", "percent.2"};
  for (int i = 0; i < 5; i++) EXPECT_STREQ(list.at(i)->getName(), names[i]);

  EXPECT_EQ(list.findFormatter(""), nullptr);
  EXPECT_EQ(list.findFormatter(nullptr), nullptr);
  EXPECT_EQ(list.findFormatter("Int"), nullptr);
  EXPECT_EQ(list.findFormatter("gain"), nullptr);
  EXPECT_EQ(list.findFormatter("/Off"), nullptr);
  EXPECT_EQ(list.findFormatter("gain/Off"), nullptr);  // base not registered

  // The list stores pointers to these stack objects, which are destroyed before it is, so it must
  // neither delete them nor use them in its destructor. Two objects may share a name; both are
  // kept and lookup returns the one added first.
  Core::IntFormatter first("dup"), second("dup");
  EXPECT_TRUE(list.add(&first));
  EXPECT_TRUE(list.add(&second));
  EXPECT_TRUE(list.add(&first));  // the same object again keeps one entry
  EXPECT_FALSE(list.add(nullptr));
  // Five built-ins plus the two objects; the repeated add returned true without a new entry.
  EXPECT_EQ(list.count(), 7);
  EXPECT_EQ(list.findFormatter("dup"), &first);
}

TEST(FormatterRegistryListTest, RangeSpecsMakeOneLabelledFormatterEach) {
  FormatterRegistryList list;
  Core::FloatFormatter gain("gain", "dB");
  EXPECT_TRUE(list.add(&gain));

  struct Case {
    const char* specifier;
    const char* minText;
    const char* maxText;
  };
  // The first piece names the base, the next two are the labels for the low and high end, and
  // further pieces are ignored. A "~" leaves the low label empty so that only the high end has
  // one: "gain/~/Max". An empty piece cannot do that, because "gain//Max" makes Max the low label.
  // Labels are cut to 31 characters.
  const Case cases[] = {
      {"gain/Off", "Off", ""},
      {"gain/~/Max", "", "Max"},
      {"gain//Max", "Max", ""},  // empty pieces are skipped, as with strtok
      {"gain/Lo/Hi/ignored", "Lo", "Hi"},
      {"gain/", "", ""},
      {"gain/ThisLabelIsLongerThanThirtyOneCharacters", "ThisLabelIsLongerThanThirtyOneC", ""},
  };
  for (const Case& c : cases) {
    // The first lookup creates the range formatter and adds it to the list under the full
    // specifier.
    auto* range = dynamic_cast<Core::RangeFormatter*>(list.findFormatter(c.specifier));
    ASSERT_NE(range, nullptr) << c.specifier;
    EXPECT_STREQ(range->getName(), c.specifier);
    EXPECT_EQ(range->getBase(), &gain);
    EXPECT_STREQ(range->getMinText(), c.minText) << c.specifier;
    EXPECT_STREQ(range->getMaxText(), c.maxText) << c.specifier;
    // Taken after that first lookup, so the second one must find the existing formatter and leave
    // the count alone.
    int count = list.count();
    EXPECT_EQ(list.findFormatter(c.specifier), range) << c.specifier << " must be made once";
    EXPECT_EQ(list.count(), count);
  }
}

TEST(FormatterRegistryListTest, LongRangeSpecIsComparedWholeAndMadeOnce) {
  FormatterRegistryList list;
  Core::FloatFormatter gain("gain", "dB");
  EXPECT_TRUE(list.add(&gain));
  const char* specifier = "gain/Off/Maximum output level reached";  // 37 characters
  Core::Formatter* made = list.findFormatter(specifier);
  ASSERT_NE(made, nullptr);
  int count = list.count();
  // A comparison against a shortened name would miss each time and add another formatter per
  // lookup.
  for (int i = 0; i < 3; i++) EXPECT_EQ(list.findFormatter(specifier), made);
  EXPECT_EQ(list.count(), count);

  // Two long specifiers that share their first 31 characters stay apart.
  Core::Formatter* other = list.findFormatter("gain/Off/Maximum output level reached!");
  ASSERT_NE(other, nullptr);
  // The two specifiers differ only in the final "!", so comparing a prefix would return the wrong
  // formatter.
  EXPECT_NE(other, made);
}

// A label replaces the number when the value lies close enough to its end of the range: -83.995 is
// 0.005 above -84 and prints "Off", while -83 is printed by the base. An end without a label is
// left to the base as well.
TEST(FormatterRegistryListTest, RangeFormatterPrintsLabelsNearTheEnds) {
  FormatterRegistryList list;
  Core::FloatFormatter gain("gain", "dB");
  EXPECT_TRUE(list.add(&gain));
  const float range[2] = {-84.f, 10.f};
  Core::Formatter* off = list.findFormatter("gain/Off");
  Core::Formatter* max = list.findFormatter("gain/~/Max");
  struct Case {
    Core::Formatter* f;
    float value;
    const float* range;
    const char* text;
  };
  const Case cases[] = {
      {off, -84.f, range, "Off"},     {off, -83.995f, range, "Off"},      {off, -83.f, range, "-83.00 dB"},
      {off, 10.f, range, "10.00 dB"}, {off, -84.f, nullptr, "-84.00 dB"},  // no range: the base prints
      {max, 9.995f, range, "Max"},    {max, -84.f, range, "-84.00 dB"},
  };
  for (const Case& c : cases) EXPECT_EQ(printWith(*c.f, c.value, c.range), c.text) << c.f->getName() << " " << c.value;

  // Scanning is passed to the base formatter, so a number with its unit is read.
  FormatterData data = FormatterData::forScan("-12,5 dB", range);
  EXPECT_TRUE(off->scan(data));
  EXPECT_FLOAT_EQ(data.value, -12.5f);
  data = FormatterData::forScan("Off", range);
  // The label itself is not understood when scanning, so printed text does not always scan back.
  EXPECT_FALSE(off->scan(data));
}

// The shared list must be ready on first use, with the built-ins in place and printing as in a
// local list.
TEST(FormatterRegistryListTest, ProcessListIsSharedAndHoldsTheBuiltIns) {
  FormatterRegistryList& list = FormatterRegistryList::instance();
  EXPECT_EQ(&list, &FormatterRegistryList::instance());
  ASSERT_NE(list.findFormatter("percent.1"), nullptr);
  EXPECT_EQ(printWith(*list.findFormatter("percent.1"), 0.25f), "25.0 %");
}

// The template size includes the terminator, so 8 leaves room for seven characters. After "abc12"
// only two of "xyz" fit: they are kept, and the false result means the text was cut, not that
// nothing was added.
TEST(CStringBufferTest, AppendsWhatFitsAndStaysTerminated) {
  Core::CStringBuffer<8> b;
  EXPECT_TRUE(b.append("abc"));
  EXPECT_TRUE(b.appendFormat("%d", 12));
  EXPECT_FALSE(b.appendFormat("%s", "xyz"));
  EXPECT_STREQ(b.str(), "abc12xy");
  EXPECT_EQ(b.length(), 7);
  EXPECT_FALSE(b.append("z"));
  // Null counts as nothing to add, so it succeeds even though the buffer is full.
  EXPECT_TRUE(b.append(nullptr));
  b.clear();
  EXPECT_TRUE(b.isEmpty());

  Core::CStringBuffer<8192> big;
  std::string longArg(5000, 'x');
  EXPECT_FALSE(big.appendFormat("%s", longArg.c_str()));
  // One formatted append yields at most 4095 characters, so 5000 are cut although the buffer could
  // hold them.
  EXPECT_EQ(big.length(), 4095);

  // The constructor cuts silently, having no result to report it with.
  Core::CStringBuffer<4> cut("abcdef");
  EXPECT_STREQ(cut, "abc");
}

TEST(StringTokenizerTest, YieldsNonEmptyPiecesOverAPrivateCopy) {
  char text[] = "/a//bc/~/";
  Core::StringTokenizer t(text, "/");
  std::vector<std::string> pieces;
  while (const char* p = t.nextToken()) pieces.push_back(p);
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "bc", "~"}));
  // The caller's text must stay whole, since the tokenizer cuts up a copy of its own, unlike
  // strtok.
  EXPECT_STREQ(text, "/a//bc/~/");
  // Asking again after the end keeps returning null.
  EXPECT_EQ(t.nextToken(), nullptr);

  Core::StringTokenizer none(nullptr, "/");
  EXPECT_EQ(none.nextToken(), nullptr);
  // Each character of the second argument is a separator in its own right, not the string as a
  // whole.
  Core::StringTokenizer multi("a b,c", " ,");
  EXPECT_STREQ(multi.nextToken(), "a");
  EXPECT_STREQ(multi.nextToken(), "b");
  EXPECT_STREQ(multi.nextToken(), "c");

  // Beyond the inline copy the text goes to the heap, whole.
  std::string longText = std::string(5000, 'x') + "/tail";
  Core::StringTokenizer heap(longText.c_str(), "/");
  EXPECT_EQ(std::string(heap.nextToken()).size(), 5000u);
  EXPECT_STREQ(heap.nextToken(), "tail");
}

}  // namespace
