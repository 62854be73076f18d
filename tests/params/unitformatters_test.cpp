/*
 * Checks the named formatters that UnitFormatters adds to a registry list, in both directions:
 * number to text and text to number. The fixture registers them in a fresh list for each test, and
 * its print() and scan() helpers look a formatter up by name, build the matching FormatterData and
 * hand back the result. Most tests are tables of inputs and expected results run through these
 * helpers. Printing and scanning are not always inverse, so each direction has its own table.
 */
#include "params/formatters/unitformatters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/formatters/formatterregistrylist.h"

namespace {

class UnitFormattersTest : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp() keeps the test body from running on an incomplete list.
  void SetUp() override { ASSERT_TRUE(UnitFormatters::registerAll(list)); }

  // The buffer starts with a marker text, so a formatter that writes nothing returns "unchanged"
  // and fails the comparison. An unknown name is reported and gives an empty string, which lets
  // the remaining table rows run.
  std::string print(const char* name, float value, const float* range = nullptr) {
    Core::Formatter* f = list.findFormatter(name);
    EXPECT_NE(f, nullptr) << name;
    if (!f) return {};
    char buffer[256] = "unchanged";
    auto data = Core::FormatterData::forPrint(buffer, sizeof buffer, value, range);
    f->print(data);
    return buffer;
  }
  // The caller's value is put into the data first and copied back whatever the outcome, so a
  // caller can see whether a failed scan kept the old number or overwrote it.
  bool scan(const char* name, const char* text, float& value, const float* range = nullptr) {
    Core::Formatter* f = list.findFormatter(name);
    EXPECT_NE(f, nullptr) << name;
    if (!f) return false;
    auto data = Core::FormatterData::forScan(text, range);
    data.value = value;
    bool ok = f->scan(data);
    value = data.value;
    return ok;
  }

  Core::FormatterRegistryList list;
};

TEST_F(UnitFormattersTest, RegistersTwentyNamesInOrderOnce) {
  const char* names[] = {"freq",          "freq.0",       "eqq",          "gain",       "gain.0",
                         "gain.1",        "gain.0.value", "gain.1.value", "gain.value", "gain.db",
                         "gain.db.value", "time",         "ms",           "ms.fine",    "ratio",
                         "pan",           "pan.100",      "bpm",          "bpm.value",  "count"};
  // A new list already has entries of its own. Their number is measured rather than assumed, and
  // the twenty names are expected right behind them.
  const int builtIns = Core::FormatterRegistryList().count();
  ASSERT_EQ(list.count(), builtIns + 20);
  for (int i = 0; i < 20; ++i) EXPECT_STREQ(list.at(builtIns + i)->getName(), names[i]);
  // Registering again succeeds but adds no second set.
  ASSERT_TRUE(UnitFormatters::registerAll(list));
  EXPECT_EQ(list.count(), builtIns + 20);
}

TEST_F(UnitFormattersTest, PrintsTheDocumentedTexts) {
  // The upper end of the range decides how a ratio prints: 50 prints as "inf:1" when it is the top
  // of the wide range, but 20 at the top of the narrow one stays "20.0:1", as does 50 without a
  // range.
  const float wideRange[] = {1.f, 50.f};
  const float narrowRange[] = {1.f, 20.f};
  // Decimals shrink as numbers grow, so many rows sit next to a switch: "freq" gives 99.99 two
  // decimals, 999.9 one, and changes to kHz at 1000. "gain.db" takes a linear factor: 0.5 is 20 *
  // log10(0.5), about -6.0 dB, and 0 prints as "-oo". "pan" counts 50 to each side of 0.5, so 0.75
  // is "R 25", while "pan.100" counts 100, so 0.25 is "L 50".
  struct Case {
    const char* name;
    float value;
    const float* range;
    const char* text;
  } cases[] = {
      {"freq", 1200.f, nullptr, "1.20 kHz"},
      {"freq.0", 1200.f, nullptr, "1 kHz"},
      {"freq", 440.f, nullptr, "440.0 Hz"},
      {"freq", 63.f, nullptr, "63.00 Hz"},
      {"freq", 999.9f, nullptr, "999.9 Hz"},
      {"freq", 1000.f, nullptr, "1.00 kHz"},
      {"freq", 99.99f, nullptr, "99.99 Hz"},
      {"eqq", 0.355f, nullptr, "0.71"},
      {"gain", -6.f, nullptr, "-6.00 dB"},
      {"gain.1.value", -6.f, nullptr, "-6.0"},
      {"gain.0", 3.4f, nullptr, "3 dB"},
      {"gain.db", 1.f, nullptr, "0 dB"},
      {"gain.db", 0.5f, nullptr, "-6.0 dB"},
      {"gain.db", 2.f, nullptr, "+6.0 dB"},
      {"gain.db", 0.f, nullptr, "-oo dB"},
      {"gain.db.value", 1.f, nullptr, "0 dB"},
      {"gain.db.value", 0.5f, nullptr, "-6.0"},
      {"gain.db.value", 0.f, nullptr, "-oo"},
      {"time", 0.005f, nullptr, "5.00 ms"},
      {"time", 0.02f, nullptr, "20.0 ms"},
      {"time", 0.15f, nullptr, "150 ms"},
      {"time", 2.f, nullptr, "2.00 s"},
      {"time", 0.01f, nullptr, "10.0 ms"},
      {"ms", 0.5f, nullptr, "0.5 ms"},
      {"ms.fine", 0.5f, nullptr, "0.500 ms"},
      {"ms", 20.f, nullptr, "20.0 ms"},
      {"ms.fine", 20.f, nullptr, "20.00 ms"},
      {"ms", -0.5f, nullptr, "-0.5 ms"},
      {"ratio", 4.f, nullptr, "4.0:1"},
      {"ratio", 50.f, wideRange, "inf:1"},
      {"ratio", 49.9f, wideRange, "49.9:1"},
      {"ratio", 20.f, narrowRange, "20.0:1"},
      {"ratio", 50.f, nullptr, "50.0:1"},
      {"pan", 0.f, nullptr, "L 50"},
      {"pan", 0.75f, nullptr, "R 25"},
      {"pan", 0.5f, nullptr, "< C >"},
      {"pan", 0.499f, nullptr, "< C >"},
      {"pan.100", 0.25f, nullptr, "L 50"},
      {"pan.100", 0.f, nullptr, "< L >"},
      {"pan.100", 1.f, nullptr, "< R >"},
      {"bpm", 120.f, nullptr, "120.00 BPM"},
      {"bpm", 98.5f, nullptr, "98.50 BPM"},
      {"bpm", 123.4567f, nullptr, "123.4567 BPM"},
      {"bpm.value", 120.5f, nullptr, "120.50"},
      {"bpm.value", 0.f, nullptr, "0.00"},
      {"count", 7.f, nullptr, "0007"},
      {"count", 12345.f, nullptr, "12345"},
  };
  for (const Case& c : cases) EXPECT_EQ(print(c.name, c.value, c.range), c.text) << c.name << " " << c.value;
}

TEST_F(UnitFormattersTest, OutputIsCutToTheCallersBuffer) {
  Core::Formatter* f = list.findFormatter("freq");
  char small[5] = "xxxx";
  auto data = Core::FormatterData::forPrint(small, sizeof small, 1200.f);
  f->print(data);
  // Five bytes hold four characters and the terminator, so "1.20 kHz" loses its unit but remains a
  // valid string.
  EXPECT_STREQ(small, "1.20");
}

TEST_F(UnitFormattersTest, ScansTheDocumentedValues) {
  const float wideRange[] = {1.f, 50.f};
  // Units matter when scanning: only a small "k" multiplies by 1000, so "2K" is 2, and a bare "30"
  // for "time" means milliseconds. "eqq" halves what it reads, as it doubles when printing.
  // "gain.db" goes back to a factor, -6 giving 10^(-6/20), and stops at a floor: -200 gives
  // 10^-7.2, which is -144 dB.
  struct Case {
    const char* name;
    const char* text;
    const float* range;
    bool ok;
    float value;
  } cases[] = {
      {"freq", "1.2 kHz", nullptr, true, 1200.f},
      {"freq", "440", nullptr, true, 440.f},
      {"freq", "2k", nullptr, true, 2000.f},
      {"freq", "2K", nullptr, true, 2.f},
      {"eqq", "0.71", nullptr, true, 0.355f},
      {"gain", "-6,5 dB", nullptr, true, -6.5f},
      {"gain.db", "-6", nullptr, true, std::pow(10.f, -0.3f)},
      {"gain.db", "-200", nullptr, true, 6.309573e-8f},
      {"time", "250 ms", nullptr, true, 0.25f},
      {"time", "1.5 s", nullptr, true, 1.5f},
      {"time", "30", nullptr, true, 0.03f},
      {"ms", "12.5", nullptr, true, 12.5f},
      {"ratio", "inf", wideRange, true, 50.f},
      {"bpm", "128 BPM", nullptr, true, 128.f},
      {"count", "42 items", nullptr, true, 42.f},
  };
  for (const Case& c : cases) {
    // No row expects -1, so a scan that claims success without storing a value is caught.
    float v = -1.f;
    EXPECT_EQ(scan(c.name, c.text, v, c.range), c.ok) << c.name << " " << c.text;
    EXPECT_FLOAT_EQ(v, c.value) << c.name << " " << c.text;
  }
}

TEST_F(UnitFormattersTest, FailedScansKeepOrClearAsDocumented) {
  const float narrowRange[] = {1.f, 20.f};
  // Scans through a local keep the old value.
  for (const char* name : {"freq", "eqq", "gain.db", "time", "count"}) {
    float v = 7.f;
    EXPECT_FALSE(scan(name, "abc", v)) << name;
    EXPECT_EQ(v, 7.f) << name;
  }
  float v = 7.f;
  // The text printed for a factor of 0 is not accepted as input.
  EXPECT_FALSE(scan("gain.db", "-oo", v));
  EXPECT_EQ(v, 7.f);
  // Scans straight into the value leave 0.
  for (const char* name : {"gain", "ms", "ratio", "bpm"}) {
    v = 7.f;
    EXPECT_FALSE(scan(name, "abc", v)) << name;
    EXPECT_EQ(v, 0.f) << name;
  }
  // Without a wide range "inf" is just text that is no number.
  v = 7.f;
  EXPECT_FALSE(scan("ratio", "inf", v, narrowRange));
  v = 7.f;
  // The text is exactly what "pan" prints for 0, yet scanning it fails and leaves the value alone.
  EXPECT_FALSE(scan("pan", "L 50", v));
  EXPECT_EQ(v, 7.f);
  v = 7.f;
  EXPECT_FALSE(scan("freq", nullptr, v));
}

}  // namespace
