/*
 * Compares the equaliser's drawn response curves with an independent double-precision design and
 * checks how its filter sections are redesigned. cookbook() builds reference coefficients and
 * Reference::dbAt() evaluates them, while valueAt() and curve() ask the engine for one point or a
 * whole logarithmic grid. Further tests cover cascaded types, flat types, grid edges and bad
 * input. The last ones work on BiquadSection directly: once prepared, a section redesigns itself
 * on setParameters, and the result must equal that of a section designed from scratch.
 */
#include "dsp/eq/biquadsection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "core/text/string.h"
#include "dsp/eq/eqbandtype.h"

namespace {

// The reference works at this rate, and its figures match the engine only if the engine designs
// for the same one. Half of it, 44100 Hz, is the highest frequency a design can represent.
constexpr double kRate = 88200.0;
constexpr double kPi = std::numbers::pi;
// A cut filter's gain at its corner equals its q, so this q gives 20 * log10(0.7071) = -3.0103 dB
// there.
constexpr float kHalfRoot = static_cast<float>(1.0 / std::numbers::sqrt2);

// --- the reference: the audio EQ cookbook, designed and evaluated in double --

struct Reference {
  double b0, b1, b2, a0, a1, a2;

  double dbAt(double f) const {
    // This is the inverse of the usual z, a delay of one sample, so b1 and b2 multiply its first
    // and second power directly.
    const std::complex<double> z = std::polar(1.0, -2.0 * kPi * f / kRate);
    return 20.0 * std::log10(std::abs((b0 + b1 * z + b2 * z * z) / (a0 + a1 * z + a2 * z * z)));
  }
};

Reference cookbook(int32_t type, double f0, double q, double gain) {
  const double w = 2.0 * kPi * f0 / kRate;
  const double s = std::sin(w);
  const double c = std::cos(w);
  const double alpha = s / (2.0 * q);
  // Divided by 40, not 20, because the gain is applied as a squared: at a peak's centre the
  // response is a * a. For 6 dB, a is 1.4125 and a * a is 1.9953, which is 6 dB again.
  const double a = std::pow(10.0, gain / 40.0);
  const double x = 2.0 * std::sqrt(a) * alpha;
  switch (type) {
    case EqBandType::kHighCut:
      return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    case EqBandType::kLowCut:
      return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    case EqBandType::kPeaking:
      return {1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a};
    case EqBandType::kBandPass:
      return {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
    case EqBandType::kNotch:
      return {1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha};
    case EqBandType::kAllPass:
      // The numerator is the denominator in reverse order, which makes the magnitude 1 at each
      // frequency and leaves only a phase shift.
      return {1 - alpha, -2 * c, 1 + alpha, 1 + alpha, -2 * c, 1 - alpha};
    case EqBandType::kLowShelf:
      return {a * ((a + 1) - (a - 1) * c + x), 2 * a * ((a - 1) - (a + 1) * c), a * ((a + 1) - (a - 1) * c - x),
              (a + 1) + (a - 1) * c + x,       -2 * ((a - 1) + (a + 1) * c),    (a + 1) + (a - 1) * c - x};
    case EqBandType::kHighShelf:
      return {a * ((a + 1) + (a - 1) * c + x), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - x),
              (a + 1) - (a - 1) * c + x,       2 * ((a - 1) - (a + 1) * c),      (a + 1) - (a - 1) * c - x};
    default:
      return {1, 0, 0, 1, 0, 0};
  }
}

/// The engine's value at one frequency: the first point of a grid from f.
float valueAt(int32_t type, float f0, float q, float gain, float f) {
  // NaN fails each comparison, so a point the engine did not write cannot pass for a result.
  float value = std::numeric_limits<float>::quiet_NaN();
  // The first grid point is exactly f, so the upper end only has to be valid; its value does not
  // affect the result.
  EXPECT_TRUE(computeBandResponse(&value, 1, {type, q, f0, gain}, f, 2 * f));
  return value;
}

std::vector<float> curve(const EqBandSettings& band, int32_t count = 512, float fmin = 20, float fmax = 20000) {
  std::vector<float> values(count, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(computeBandResponse(values.data(), count, band, fmin, fmax));
  return values;
}

double gridFrequency(int32_t index, int32_t count = 512, double fmin = 20, double fmax = 20000) {
  // Each step multiplies by the count-th root of fmax / fmin, so fmax itself would be point number
  // count, one past the last. With the defaults the factor is about 1.01358 and point 256 lies at
  // 20 * sqrt(1000) = 632.5 Hz.
  return fmin * std::pow(std::pow(fmax / fmin, 1.0 / count), index);
}

TEST(EqBandType, NamesIgnoreCaseAndDefaultToLowShelf) {
  const struct {
    const char* name;
    int32_t code;
  } cases[] = {{"LowShelf", 8}, {"HighShelf", 9}, {"LowCut", 3},  {"HighCut", 2}, {"Peaking", 6}, {"Notch", 12},
               {"AllPass", 10}, {"BandPass", 7},  {"pEAKING", 6}, {"Shelf", 8},   {"", 8},        {"Peaking ", 8}};
  // Only letter case is forgiven: the trailing space in "Peaking " already makes the name unknown,
  // and unknown or empty names give 8, the low shelf.
  for (const auto& c : cases) EXPECT_EQ(EqBandType::fromName(String(c.name)), c.code) << c.name;
}

TEST(BiquadSection, StandardFiguresMatchTheCookbook) {
  // The expected values follow from the shapes: a peak reaches its full gain at the centre, a
  // shelf half its gain at the corner (6 dB gives 3, -12 gives -6), a band-pass 0 dB at its
  // centre.
  const struct {
    int32_t type;
    float f0, q, gain, at;
    double expected;
  } cases[] = {
      {EqBandType::kPeaking, 1000, 1, 6, 1000, 6.0},
      {EqBandType::kPeaking, 1000, 1, 6, 500, 1.8825},
      {EqBandType::kPeaking, 1000, 1, 6, 100, 0.0653},
      {EqBandType::kHighCut, 1000, kHalfRoot, 0, 1000, -3.0103},
      {EqBandType::kLowCut, 1000, kHalfRoot, 0, 1000, -3.0103},
      {EqBandType::kLowCut, 100, 0.707f, 0, 100, -3.0},  // q 0.707: about -3 dB
      {EqBandType::kLowShelf, 1000, 0.7f, 6, 1000, 3.0},
      {EqBandType::kHighShelf, 1000, 0.7f, -12, 1000, -6.0},
      {EqBandType::kBandPass, 1000, 2, 0, 1000, 0.0},
      {EqBandType::kAllPass, 1000, 0.7f, 0, 300, 0.0},
      {EqBandType::kAllPass, 10000, 0.1f, 0, 30, 0.0},  // alpha > 1: b0 is negative
      {EqBandType::kAllPass, 10000, 0.1f, 0, 15000, 0.0},
  };
  // The wider tolerance applies just to the row that expects -3.0: q 0.707 really gives -3.0116
  // dB, which is 0.0116 away. The rows with -3.0103 compare unequal to -3.0 and keep the tight
  // one.
  for (const auto& c : cases)
    EXPECT_NEAR(valueAt(c.type, c.f0, c.q, c.gain, c.at), c.expected, c.expected == -3.0 ? 2e-2 : 2e-4)
        << c.type << " " << c.f0 << " Hz at " << c.at << " Hz";
  // A notch at its centre is at the floor, never minus infinity.
  EXPECT_EQ(valueAt(EqBandType::kNotch, 1000, 2, 0, 1000), -144.0f);
}

TEST(BiquadSection, LowBandsFollowTheCookbookWithinAHundredthOfADb) {
  // The bands whose single-precision design drew a wrong curve: low centre
  // frequencies, where 1 - cos w is about 1e-6, and a high q at 20 Hz.
  const int32_t types[] = {EqBandType::kPeaking, EqBandType::kLowShelf, EqBandType::kHighShelf, EqBandType::kHighCut,
                           EqBandType::kLowCut,  EqBandType::kBandPass, EqBandType::kNotch,     EqBandType::kAllPass};
  const float freqs[] = {20, 30, 40, 50};
  const float qs[] = {0.3f, 1, 12};
  const float gains[] = {-15, 6};
  for (int32_t type : types)
    for (float f0 : freqs)
      for (float q : qs)
        for (float gain : gains) {
          // f0, q and gain are widened from the same floats the engine receives, so a value such
          // as 0.3f carries the same rounding into both designs.
          const Reference ref = cookbook(type, f0, q, gain);
          const std::vector<float> values = curve({type, q, f0, gain});
          for (int32_t i = 0; i < 512; ++i) {
            const double expected = ref.dbAt(gridFrequency(i));
            if (expected < -100) continue;  // the notch's bottom: below what any display shows
            ASSERT_NEAR(values[i], expected, 0.01)
                << "type " << type << " at " << f0 << " Hz, q " << q << ", " << gain << " dB; point " << i;
          }
        }
}

TEST(BiquadSection, CascadesMultiplyTheStageResponse) {
  // The dB values of stages in series add up, so equal stages give curves in fixed ratios: three
  // stages read 1.5 times two, and four read twice two. The tolerance grows with the value because
  // the error of each stage is added as well.
  const std::vector<float> two = curve({19, 0.7f, 1000, 0});
  const std::vector<float> three = curve({22, 0.7f, 1000, 0});
  const std::vector<float> four = curve({24, 0.7f, 1000, 0});
  const std::vector<float> one = curve({EqBandType::kHighCut, 0.7f, 1000, 0});
  for (int32_t i = 0; i < 512; ++i) {
    // Stage classes: 19 is two sections, 22 three, 24 four.
    EXPECT_NEAR(three[i], 1.5f * two[i], 1e-3f * std::fabs(two[i]) + 1e-4f) << i;
    EXPECT_NEAR(four[i], 2.0f * two[i], 1e-3f * std::fabs(two[i]) + 1e-4f) << i;
    // The tangent and the cosine forms are one filter.
    if (one[i] > -72) {
      // The comparison is limited to points above -72 dB, where the doubled value stays above the
      // -144 dB floor.
      EXPECT_NEAR(two[i], 2.0f * one[i], 1e-3f) << i;
    }
  }
  // A two-stage shelf designs each stage with half the gain.
  EXPECT_NEAR(valueAt(17, 1000, 0.7f, 12, 20), 12.0, 0.01);
  // The table below gives type 30 four stages and type 16 three. The total still comes to the gain
  // asked for, 12 dB and -9 dB, so a stage must not apply the full gain.
  EXPECT_NEAR(valueAt(30, 1000, 0.7f, 12, 20), 12.0, 0.01);
  EXPECT_NEAR(valueAt(16, 1000, 0.7f, -9, 40000), -9.0, 0.3);
}

TEST(BiquadSection, PassThroughCodesAndZeroGainAreFlat) {
  // The first four types ignore their 12 dB of gain. The peaking band is flat for another reason:
  // at 0 dB a is 1, and numerator and denominator become equal.
  for (const EqBandSettings& band :
       {EqBandSettings{13, 1, 1000, 12}, EqBandSettings{14, 1, 1000, 12}, EqBandSettings{40, 1, 1000, 12},
        EqBandSettings{-1, 1, 1000, 12}, EqBandSettings{EqBandType::kPeaking, 3, 1000, 0}})
    for (float v : curve(band)) ASSERT_NEAR(v, 0.0f, 1e-3f) << band.type;
}

TEST(BiquadSection, GridAndBufferEdges) {
  // The last point lies one step below fmax.
  float values[2] = {};
  // With two points the step is sqrt(1000), so the second lies at about 632 Hz and not at the
  // band's centre of 20000 Hz.
  ASSERT_TRUE(computeBandResponse(values, 2, {EqBandType::kPeaking, 1, 20000, 12}, 20, 20000));
  EXPECT_NEAR(values[1], valueAt(EqBandType::kPeaking, 20000, 1, 12, static_cast<float>(20 * std::sqrt(1000.0))), 1e-4);
  // Puts the centre one step below 20000 Hz, at about 19732 Hz, where the last of 512 points must
  // then read the full 12 dB.
  const std::vector<float> fine = curve({EqBandType::kPeaking, 1, 20000 / std::pow(1000.0f, 1.0f / 512), 12});
  EXPECT_NEAR(fine[511], 12.0f, 1e-3f);

  // Nothing is written for count 0 or a grid without positive ends.
  const float untouched = 42.0f;
  // Each pair is a count and a lower end; the upper end stays at 20000. The last four have a
  // usable count, so only the frequency can cause the refusal.
  for (const auto& grid : {std::pair<int32_t, float>{0, 20}, {-3, 20}, {4, 0}, {4, -20}, {4, NAN}, {4, INFINITY}}) {
    std::vector<float> buffer(4, untouched);
    EXPECT_FALSE(computeBandResponse(buffer.data(), grid.first, {6, 1, 1000, 6}, grid.second, 20000));
    EXPECT_EQ(buffer, std::vector<float>(4, untouched));
  }
}

TEST(BiquadSection, BadInputsNeverGiveNanOrInfinity) {
  // 50000 is an ordinary number but lies above half the rate, where a sine or tangent design would
  // fold over.
  const float bad[] = {0.0f, -1.0f, NAN, INFINITY, -INFINITY, 1e30f, 50000.0f};
  // Runs one past each end of the type table, which covers 0 to 31. The bound used below is 144 dB
  // for each of up to four stages, 576 in total.
  for (int32_t type = -1; type <= 32; ++type)
    for (float x : bad)
      for (const EqBandSettings& band : {EqBandSettings{type, 1, x, 6}, EqBandSettings{type, x, 1000, 6},
                                         EqBandSettings{type, 1, 1000, x}, EqBandSettings{type, x, x, x}})
        for (float v : curve(band, 64))
          ASSERT_TRUE(std::isfinite(v) && v >= -144 * 4 && v <= 144 * 4)
              << "type " << type << " freq " << band.freq << " q " << band.q << " gain " << band.gain;
  // A boosting first-order high shelf whose pole would pass half the rate
  // stays finite too (its tangent is clamped).
  for (float v : curve({5, 1, 30000, 24})) ASSERT_TRUE(std::isfinite(v));
}

TEST(BiquadSection, PartialRedesignsEqualAFullDesign) {
  struct Inputs {
    float freq, q;
    int32_t type;
    float gain;
  };
  // The type stored here is not used; the loop passes its own type for the start state.
  const Inputs start{1000, 0.7f, 0, 3};
  for (int32_t type = -1; type <= 32; ++type) {
    // The changes are frequency alone, q alone, gain alone, the three together, and none, so each
    // shortcut in the redesign is taken on its own.
    const Inputs changes[] = {
        {250, start.q, type, start.gain},        {start.freq, 4, type, start.gain},
        {start.freq, start.q, type, -9},         {31.5f, 12, type, 15},
        {start.freq, start.q, type, start.gain},
    };
    for (const Inputs& to : changes) {
      BiquadSection section;
      section.setParameters(start.freq, start.q, type, start.gain);
      // From here on setParameters designs at once, which is why the change flags read 0 after the
      // next call without another prepare().
      section.prepare();
      section.setParameters(to.freq, to.q, to.type, to.gain);
      EXPECT_EQ(section.getChangeFlags(), 0u);

      BiquadSection full;
      full.setParameters(to.freq, to.q, to.type, to.gain);
      full.prepare();
      // Compared exactly, not within a tolerance: a partial redesign must leave no term behind
      // that still depends on the old inputs.
      EXPECT_EQ(section.getCoefficients(), full.getCoefficients())
          << "type " << type << " to " << to.freq << " Hz, q " << to.q << ", " << to.gain << " dB";
    }
    // A type change designs everything anew.
    BiquadSection section;
    // Starts from peaking, so stage class and coefficients both have to follow the new type
    // without a second prepare().
    section.setParameters(start.freq, start.q, 6, start.gain);
    section.prepare();
    section.setParameters(start.freq, start.q, type, start.gain);
    BiquadSection full;
    full.setParameters(start.freq, start.q, type, start.gain);
    full.prepare();
    EXPECT_EQ(section.getCoefficients(), full.getCoefficients()) << "to type " << type;
    EXPECT_EQ(section.getStageClass(), BiquadSection::stageClassOf(type));
  }
}

TEST(BiquadSection, NewSectionAndStageTable) {
  BiquadSection section;
  EXPECT_EQ(section.getType(), 6);
  EXPECT_EQ(section.getStageClass(), 1);
  EXPECT_EQ(section.getFreq(), 1000.0f);
  EXPECT_EQ(section.getQ(), 0.7f);
  EXPECT_EQ(section.getGain(), 0.0f);
  // A new section reports its default parameters but holds default coefficients, since no design
  // has run yet.
  EXPECT_EQ(section.getCoefficients(), BiquadCoefficients());
  // Same type, same inputs: nothing is designed.
  section.setParameters(1000, 0.7f, 6, 0);
  EXPECT_EQ(section.getCoefficients(), BiquadCoefficients());

  // The index is the type code: 0 to 14 have one stage, and from 15 on the count varies between
  // two and four.
  const int32_t stages[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3,
                            3, 2, 2, 2, 2, 2, 3, 3, 4, 4, 2, 2, 3, 3, 4, 4};
  for (int32_t type = 0; type < 32; ++type) EXPECT_EQ(BiquadSection::stagesOf(type), stages[type]) << type;
  // A class of -1 is not the same as having no stages: type 13 counts one stage in the table above
  // but belongs to no class.
  EXPECT_EQ(BiquadSection::stageClassOf(13), -1);
  EXPECT_EQ(BiquadSection::stageClassOf(32), -1);
  EXPECT_EQ(BiquadSection::stageClassOf(-5), -1);
}

}  // namespace
