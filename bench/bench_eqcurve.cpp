// links: dsp
//
// The composite curve of a 16-band EQ at 512 points, as an EQ display keeps
// it: one curve per band and their sum. Recomputed after one band changes
// (that band's curve, then the sum) and after all bands change (every curve,
// then the sum). The engine's curves against a straightforward evaluation of
// the same sections with std::complex<double>, in the same run. Prints the
// ratio of each to its baseline.

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "dsp/eq/biquadsection.h"

namespace {

constexpr int32_t kBands = 16;
constexpr int32_t kPoints = 512;
constexpr float kMinFreq = 20.0f;
constexpr float kMaxFreq = 20000.0f;

/// The 16-band composite EQ: eight notch-type peaking bands and eight bands
/// of every kind.
std::vector<EqBandSettings> bands() {
  std::vector<EqBandSettings> out;
  for (int32_t i = 0; i < 8; ++i) out.push_back({6, 24.0f, 60.0f * static_cast<float>(i + 1) * 3, -12.0f});
  const EqBandSettings mixed[] = {{3, 0.7f, 40, 0}, {8, 0.7f, 120, 4}, {6, 1.5f, 400, -3},  {6, 4, 1200, 6},
                                  {12, 8, 3000, 0}, {7, 2, 5000, 0},   {9, 0.7f, 9000, -4}, {2, 0.7f, 16000, 0}};
  for (const EqBandSettings& band : mixed) out.push_back(band);
  return out;
}

/// The curves of the composite and their sum.
struct Composite {
  std::vector<EqBandSettings> settings = bands();
  std::vector<std::vector<float>> curves = std::vector<std::vector<float>>(kBands, std::vector<float>(kPoints));
  std::vector<float> sum = std::vector<float>(kPoints);

  void addUp() {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (const std::vector<float>& c : curves)
      for (int32_t i = 0; i < kPoints; ++i) sum[i] += c[i];
  }
};

/// A band's curve through the engine.
void engineCurve(const EqBandSettings& band, float* values) {
  computeBandResponse(values, kPoints, band, kMinFreq, kMaxFreq);
}

/// The same section, designed alike, evaluated straightforwardly: H(z) at
/// z = e^(jw) in complex arithmetic, 20 log10 |H| times the stages, with the
/// same -144 dB floor.
void complexCurve(const EqBandSettings& band, float* values) {
  BiquadSection section;
  section.prepare();
  section.setParameters(band.freq, band.q, band.type, band.gain);
  const BiquadCoefficients& k = section.getCoefficients();
  const double stages = BiquadSection::stagesOf(band.type);
  const double step = std::pow(static_cast<double>(kMaxFreq) / kMinFreq, 1.0 / kPoints);
  double f = kMinFreq;
  for (int32_t i = 0; i < kPoints; ++i, f *= step) {
    const std::complex<double> z = std::polar(1.0, -2.0 * std::numbers::pi * f / 88200.0);
    const std::complex<double> h = (k.b0 + k.b1 * z + k.b2 * z * z) / (1.0 + k.d1 * z + k.d2 * z * z);
    const double r = std::abs(h);
    values[i] = static_cast<float>(r < 6.309573e-8 ? -144.0 * stages : 20.0 * std::log10(r) * stages);
  }
}

using CurveFunction = void (*)(const EqBandSettings&, float*);

void oneBandChanges(benchmark::State& state, CurveFunction curve) {
  Composite eq;
  for (int32_t b = 0; b < kBands; ++b) curve(eq.settings[b], eq.curves[b].data());
  int32_t band = 0;
  float nudge = 0.5f;
  for (auto _ : state) {
    eq.settings[band].gain += nudge;
    curve(eq.settings[band], eq.curves[band].data());
    eq.addUp();
    benchmark::DoNotOptimize(eq.sum.data());
    band = (band + 1) % kBands;
    if (band == 0) nudge = -nudge;
  }
}

void allBandsChange(benchmark::State& state, CurveFunction curve) {
  Composite eq;
  float nudge = 0.5f;
  for (auto _ : state) {
    for (int32_t b = 0; b < kBands; ++b) {
      eq.settings[b].gain += nudge;
      curve(eq.settings[b], eq.curves[b].data());
    }
    eq.addUp();
    benchmark::DoNotOptimize(eq.sum.data());
    nudge = -nudge;
  }
}

void BM_OneBand_complex(benchmark::State& state) { oneBandChanges(state, &complexCurve); }
void BM_OneBand_engine(benchmark::State& state) { oneBandChanges(state, &engineCurve); }
void BM_AllBands_complex(benchmark::State& state) { allBandsChange(state, &complexCurve); }
void BM_AllBands_engine(benchmark::State& state) { allBandsChange(state, &engineCurve); }

BENCHMARK(BM_OneBand_complex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneBand_engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllBands_complex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllBands_engine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  reporter.printRatios("16 bands, 512 points; goal <= 0.50",
                       {{"BM_OneBand_engine", "BM_OneBand_complex"}, {"BM_AllBands_engine", "BM_AllBands_complex"}});
  return 0;
}
