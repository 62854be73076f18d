/*
 * Tests the crossover filters from the text of their type to the drawn curve. XOverFilterCode
 * turns a list entry into a numeric code, and a CrossoverFilter designs its sections from that
 * code and a corner frequency. curve() and valueAt() wrap this in the order prepare,
 * setParameters, magnitudeResponse. The expectations come from filter theory: corner levels,
 * slopes, and one family being the square of another. Codes without a design and bad frequencies
 * must leave the output untouched or finite, respectively.
 */
#include "dsp/crossover/crossoverfilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/text/string.h"
#include "dsp/crossover/xoverfiltercode.h"

namespace {

std::vector<float> curve(int32_t code, float fc, int32_t count = 512, float fmin = 20, float fmax = 20000) {
  CrossoverFilter filter;
  // Needed before setParameters: an unprepared filter treats its defaults, 1000 Hz and 0x10000, as
  // nothing new and would stay undesigned.
  filter.prepare();
  filter.setParameters(fc, code);
  std::vector<float> values(count, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(filter.magnitudeResponse(values.data(), count, fmin, fmax)) << std::hex << code;
  return values;
}

float valueAt(int32_t code, float fc, float f) { return curve(code, fc, 1, f, 2 * f)[0]; }

// A code is a sum of three parts: 0x10000 for each 6 dB of slope above the first, 0x100 for
// high-pass, and the family in the low byte (0 Butterworth, 1 Bessel, 2 Linkwitz-Riley). "Bessel
// 18 dBHighPass" gives 0x20000 + 0x100 + 1 = 0x20101.
TEST(XOverFilterCode, ParsesTheTypeListEntriesWithTheirDirection) {
  const struct {
    const char* text;
    int32_t code;
  } cases[] = {
      {"Linkwitz-Riley 24 dBLowPass", 0x30002},
      {"Linkwitz-Riley 24 dBHighPass", 0x30102},
      {"Bessel 6dBHighPass", 0x00101},
      {"Butterworth 6dBLowPass", 0x00000},
      {"Butterworth 12 dBHighPass", 0x10100},
      {"Bessel 12 dBLowPass", 0x10001},
      {"Linkwitz-Riley 12 dBHighPass", 0x10102},
      {"Butterworth 18 dBLowPass", 0x20000},
      {"Bessel 18 dBHighPass", 0x20101},
      {"Butterworth 24 dBLowPass", 0x30000},
      {"Bessel 24 dBHighPass", 0x30101},
      {"Linkwitz-Riley Bessel 12 dBLowPass", 0x10003},  // family 3
      {"bessel 12 dB", 0x10000},
      {"", 0},
  };
  // Text naming two families gets the sum of both, 1 + 2 = 3. Matching respects case, so "bessel"
  // adds nothing and the code stays 0x10000.
  for (const auto& c : cases) EXPECT_EQ(XOverFilterCode::parse(String(c.text)), c.code) << c.text;

  const XOverFilterCode::NameValue table[] = {{"a", 1}, {"b", 2}, {"c", 4}};
  // Values of all names found in the text are added, whatever their order: 1 + 2 + 4 = 7.
  EXPECT_EQ(XOverFilterCode::matchNameTable(String("cab"), table, 3), 7);
  EXPECT_EQ(XOverFilterCode::matchNameTable(String("xyz"), table, 3), 0);
}

TEST(CrossoverFilter, CornerValuesAtOneKilohertz) {
  // Butterworth designs pass 1 / sqrt(2) of the amplitude at the corner, -3.0103 dB.
  // Linkwitz-Riley designs pass half, -6.0206 dB, so that low and high band add up to full level.
  const struct {
    int32_t code;
    double atCorner;
  } cases[] = {
      {0x00000, -3.0103}, {0x00100, -3.0103}, {0x10000, -3.0103}, {0x10100, -3.0103},
      {0x10002, -6.0206}, {0x10102, -6.0206}, {0x30002, -6.0206}, {0x30102, -6.0206},
      {0x20000, -3.0103}, {0x20100, -3.0103}, {0x30000, -3.0103}, {0x30100, -3.0103},
  };
  for (const auto& c : cases) EXPECT_NEAR(valueAt(c.code, 1000, 1000), c.atCorner, 0.05) << std::hex << c.code;
  // The bilinear designs are exact at the corner.
  for (int32_t code : {0x00000, 0x00100, 0x10000, 0x10100}) EXPECT_NEAR(valueAt(code, 1000, 1000), -3.0103, 1e-4);
  for (int32_t code : {0x10002, 0x30002, 0x30102}) EXPECT_NEAR(valueAt(code, 1000, 1000), -6.0206, 1e-4);
}

TEST(CrossoverFilter, LinkwitzRiley24IsTwiceButterworth12DownToTheFloor) {
  // Two equal Butterworth stages in series form the Linkwitz-Riley filter, so its dB values are
  // double. The wide range from 5 Hz is needed to reach the floor: the 12 dB high-pass is already
  // down about 92 dB there.
  for (const auto& [lr, bw] : {std::pair{0x30002, 0x10000}, std::pair{0x30102, 0x10100}}) {
    const std::vector<float> twice = curve(lr, 1000, 512, 5, 44000);
    const std::vector<float> once = curve(bw, 1000, 512, 5, 44000);
    int32_t floored = 0;
    for (size_t i = 0; i < once.size(); ++i) {
      // Half of the -144 dB floor: below this the doubled value would pass the floor and is held
      // at exactly -144.
      if (once[i] > -72) {
        ASSERT_NEAR(twice[i], 2 * once[i], 1e-3) << i;
      } else {
        ASSERT_EQ(twice[i], -144.0f) << i;
        ++floored;
      }
    }
    // Makes sure the floor branch above was really exercised.
    EXPECT_GT(floored, 0) << std::hex << lr;
  }
}

TEST(CrossoverFilter, BesselSixDbHighPassIsTheButterworthOne) {
  // Exact equality is expected, since a first-order filter has no shape left to choose beyond its
  // corner.
  EXPECT_EQ(curve(0x00101, 250), curve(0x00100, 250));
  EXPECT_EQ(curve(0x00001, 250), curve(0x00000, 250));
}

TEST(CrossoverFilter, BesselDesignsFallAwayFromTheCornerWithoutLeak) {
  // The 24 dB high-pass at 100 Hz: its design constants cancel at 0 Hz only
  // as the floats they were written as.
  EXPECT_NEAR(valueAt(0x30101, 100, 20), -55.53, 0.05);
  // 2 Hz is 50 times below the corner, where the slope gives about 34 dB per order: roughly -136,
  // -102 and -68 dB for orders 4, 3 and 2. The limits sit a little above these.
  EXPECT_LT(valueAt(0x30101, 100, 2), -120.0f);
  EXPECT_LT(valueAt(0x20101, 100, 2), -90.0f);
  EXPECT_LT(valueAt(0x10101, 100, 2), -60.0f);
  // Low-passes pass 0 dB well below the corner and fall above it.
  for (int32_t code : {0x10001, 0x20001, 0x30001}) {
    EXPECT_NEAR(valueAt(code, 1000, 20), 0.0, 0.1) << std::hex << code;
    EXPECT_LT(valueAt(code, 1000, 8000), -20.0f) << std::hex << code;
  }
  for (int32_t code : {0x10101, 0x20101, 0x30101}) {
    EXPECT_NEAR(valueAt(code, 100, 15000), 0.0, 0.1) << std::hex << code;
    const std::vector<float> values = curve(code, 100);
    // The high-pass curve may only rise, with 1e-3 dB allowed for rounding, so a bump or a leak at
    // low frequencies is caught.
    for (size_t i = 1; i < values.size(); ++i)
      ASSERT_GE(values[i] + 1e-3f, values[i - 1]) << std::hex << code << " " << i;
  }
  // The 18 dB Butterworth low-pass has exactly 0 dB at 0 Hz (drawn within
  // the error of the fast square root).
  EXPECT_NEAR(valueAt(0x20000, 1000, 0.01f), 0.0, 1e-3);
}

TEST(CrossoverFilter, CodesWithoutDesignWriteNothing) {
  const float untouched = 42.0f;
  // There is no Linkwitz-Riley design for 6 and 18 dB, and none for family 3, a fifth slope or -1.
  for (int32_t code : {0x00002, 0x00102, 0x20002, 0x20102, 0x10003, 0x40000, -1}) {
    CrossoverFilter filter;
    filter.prepare();
    filter.setParameters(1000, code);
    EXPECT_EQ(filter.getForm(), CrossoverFilter::kNoForm);
    std::vector<float> values(8, untouched);
    EXPECT_FALSE(filter.magnitudeResponse(values.data(), 8, 20, 20000)) << std::hex << code;
    EXPECT_EQ(values, std::vector<float>(8, untouched));
  }
  CrossoverFilter filter;
  float value = untouched;
  EXPECT_FALSE(filter.magnitudeResponse(&value, 0, 20, 20000));
  EXPECT_FALSE(filter.magnitudeResponse(&value, 1, 0, 0));  // a band without display range
  EXPECT_EQ(value, untouched);
}

TEST(CrossoverFilter, BadFrequenciesNeverGiveNanOrInfinity) {
  // The 6 dB Bessel codes are left out because their curves equal the Butterworth ones.
  const int32_t codes[] = {0x00000, 0x00100, 0x10000, 0x10100, 0x10001, 0x10101, 0x10002, 0x10102, 0x20000,
                           0x20100, 0x20001, 0x20101, 0x30000, 0x30100, 0x30001, 0x30101, 0x30002, 0x30102};
  for (int32_t code : codes)
    for (float fc : {0.0f, -5.0f, NAN, INFINITY, 1e30f, 44100.0f})
      for (float v : curve(code, fc, 64)) ASSERT_TRUE(std::isfinite(v)) << std::hex << code << " at " << fc;
}

TEST(CrossoverFilter, NewFilterAndRedesigns) {
  CrossoverFilter filter;
  EXPECT_EQ(filter.getCode(), 0x10000);
  EXPECT_EQ(filter.getFreq(), 1000.0f);
  EXPECT_EQ(filter.getForm(), CrossoverFilter::kSingle);
  EXPECT_EQ(filter.getSection(0), BiquadCoefficients());
  filter.setParameters(1000, 0x10000);  // nothing new: not designed yet
  EXPECT_EQ(filter.getSection(0), BiquadCoefficients());

  // The first call changes the code, the second just the frequency. The sections must then match
  // those of a filter that never saw 800 Hz.
  filter.setParameters(800, 0x30000);
  filter.setParameters(2500, 0x30000);
  CrossoverFilter full;
  full.setParameters(2500, 0x30000);
  full.prepare();
  EXPECT_EQ(filter.getSection(0), full.getSection(0));
  EXPECT_EQ(filter.getSection(1), full.getSection(1));
}

}  // namespace
