// links: base
//
// Printing and scanning 100,000 values through the core formatters
// ("percent.1" and a range formatter) against snprintf/strtod of the same
// values, in the same run. Prints the ratio of each to its baseline.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/formatters/formatterregistrylist.h"
#include "bench/support/ratioreporter.h"

namespace {

// Times whole passes over one shared set of values, so a formatter and its C library baseline do
// the same work. The values are generated once, and the texts to scan are printed from them. Each
// benchmark then walks one of the two lists per iteration, and main pairs the timings into ratios.
constexpr int kValues = 100000;
const float kRange[2] = {0.f, 1.f};

const std::vector<float>& values() {
  static const std::vector<float> v = [] {
    std::vector<float> out(kValues);
    unsigned state = 12345;
    for (int i = 0; i < kValues; i++) {
      // Unsigned arithmetic wraps, and the fixed seed gives the same sequence in every run.
      state = state * 1664525u + 1013904223u;
      // The shift leaves 24 bits, which a float holds exactly, so the result lies in 0 up to but
      // not including 1: 8388608 / 16777216 gives 0.5.
      out[static_cast<size_t>(i)] = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    out[0] = 0.f;  // the range formatter's label
    return out;
  }();
  return v;
}

const std::vector<std::string>& texts() {
  static const std::vector<std::string> t = [] {
    std::vector<std::string> out;
    out.reserve(kValues);
    char buffer[64];
    for (float v : values()) {
      // 0.5 becomes "50.0 %"; values just under 1 round up to "100.0 %".
      std::snprintf(buffer, sizeof buffer, "%.1f %%", static_cast<double>(v) * 100.0);
      out.emplace_back(buffer);
    }
    return out;
  }();
  return t;
}

Core::Formatter* percent1() { return Core::FormatterRegistryList::instance().findFormatter("percent.1"); }
Core::Formatter* range() { return Core::FormatterRegistryList::instance().findFormatter("percent.1/Off/Full"); }

void printSnprintf(benchmark::State& state) {
  char buffer[256];
  for (auto _ : state)
    for (float v : values()) {
      std::snprintf(buffer, sizeof buffer, "%.1f %%", static_cast<double>(v) * 100.0);
      benchmark::DoNotOptimize(buffer);
    }
  state.SetItemsProcessed(state.iterations() * kValues);
}

// f must not be null; main checks both lookups before any benchmark runs. The callers look the
// formatter up before the loop, so the search is not timed.
void printWith(benchmark::State& state, Core::Formatter* f) {
  char buffer[256];
  for (auto _ : state)
    for (float v : values()) {
      // Built anew for each value inside the timed loop, so its cost counts towards the
      // formatter's time.
      Core::FormatterData data = Core::FormatterData::forPrint(buffer, sizeof buffer, v, kRange);
      f->print(data);
      benchmark::DoNotOptimize(buffer);
    }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void scanStrtod(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& t : texts()) {
      // strtod stops at the space before the percent sign, so "50.0 %" reads as 50 and scales to
      // 0.5.
      double v = std::strtod(t.c_str(), nullptr) * 0.01;
      benchmark::DoNotOptimize(v);
    }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void scanWith(benchmark::State& state, Core::Formatter* f) {
  for (auto _ : state)
    for (const std::string& t : texts()) {
      Core::FormatterData data = Core::FormatterData::forScan(t.c_str(), kRange);
      benchmark::DoNotOptimize(f->scan(data));
      // The scanned value is kept alive as well as the result, so the compiler cannot drop the
      // work that produces it.
      benchmark::DoNotOptimize(data.value);
    }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_Print_snprintf(benchmark::State& state) { printSnprintf(state); }
void BM_Print_percent1(benchmark::State& state) { printWith(state, percent1()); }
void BM_Print_range(benchmark::State& state) { printWith(state, range()); }
void BM_Scan_strtod(benchmark::State& state) { scanStrtod(state); }
void BM_Scan_percent1(benchmark::State& state) { scanWith(state, percent1()); }
void BM_Scan_range(benchmark::State& state) { scanWith(state, range()); }

BENCHMARK(BM_Print_snprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_percent1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_range)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_strtod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_percent1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_range)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!percent1() || !range()) {
    std::fprintf(stderr, "formatters missing\n");
    return 1;
  }
  // Both lists are built on first use; without these calls the first benchmark to need one would
  // have its construction timed.
  values();
  texts();
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  // Each pair puts the formatter's benchmark first and its baseline second; the strings repeat the
  // function names registered above, so a rename must be made here too.
  reporter.printRatios("100,000 values each", {{"BM_Print_percent1", "BM_Print_snprintf"},
                                               {"BM_Print_range", "BM_Print_snprintf"},
                                               {"BM_Scan_percent1", "BM_Scan_strtod"},
                                               {"BM_Scan_range", "BM_Scan_strtod"}});
  return 0;
}
