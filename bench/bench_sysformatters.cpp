// links: core
//
// Printing and scanning 100,000 values through the framework formatter
// "System.Percent" (a Variant in, a String out, and back) against
// snprintf/strtod of the same values, in the same run. Prints the ratio of
// each to its baseline.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "core/formatters/formatterfactory.h"
#include "core/formatters/iformatter.h"
#include "core/formatters/systemformatters.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/values/variant.h"

namespace {

constexpr int kValues = 100000;

// Built on the first call and kept until exit, so both printing benchmarks walk the same numbers
// and the generator runs only once.
const std::vector<double>& values() {
  static const std::vector<double> v = [] {
    std::vector<double> out(kValues);
    unsigned state = 12345;
    for (int i = 0; i < kValues; i++) {
      // The multiplication and addition wrap modulo 2^32, which unsigned arithmetic defines, and
      // the fixed seed gives the same sequence in each run.
      state = state * 1664525u + 1013904223u;
      // Dropping the low 8 bits leaves a 24-bit number, so the quotient is at least 0 and below 1:
      // a shifted state of 8388608 gives exactly 0.5.
      out[static_cast<size_t>(i)] = static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    }
    return out;
  }();
  return v;
}

const std::vector<std::string>& texts() {
  static const std::vector<std::string> t = [] {
    std::vector<std::string> out;
    out.reserve(kValues);
    char buffer[64];
    for (double v : values()) {
      // 0.256 becomes "26%"; a value of 0.995 or more rounds up to "100%", so the texts run from
      // "0%" to "100%".
      std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(std::lround(v * 100.0)));
      out.emplace_back(buffer);
    }
    return out;
  }();
  return t;
}

// The same texts as the framework holds them, made before timing.
const std::vector<String>& strings() {
  static const std::vector<String> s = [] {
    std::vector<String> out;
    out.reserve(kValues);
    for (const std::string& t : texts()) out.emplace_back(t.c_str());
    return out;
  }();
  return s;
}

// The formatter under test, made once; main lets it go before the run ends.
ObjectReference<IFormatter>& percent() {
  // Registration has to come before the factory is asked for the name. The result may be null,
  // which main checks before a benchmark uses it.
  static ObjectReference<IFormatter> f = [] {
    SystemFormatters::registerFormatters();
    return FormatterFactory::createFormatter(CString("System.Percent"));
  }();
  return f;
}

void BM_Print_snprintf(benchmark::State& state) {
  char buffer[64];
  for (auto _ : state)
    for (double v : values()) {
      std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(std::lround(v * 100.0)));
      benchmark::DoNotOptimize(buffer);
    }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_Print_SystemPercent(benchmark::State& state) {
  // A borrowed pointer: the static reference in percent() keeps the formatter alive until main
  // resets it after the run.
  IFormatter* f = percent().get();
  // One string serves all the values, as the single buffer does in the baseline.
  String text;
  for (auto _ : state)
    for (double v : values()) {
      f->print(text, Variant(v));
      benchmark::DoNotOptimize(text.data());
    }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_Scan_strtod(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& t : texts()) {
      // strtod stops at the percent sign, so "26%" reads as 26 and scales to about 0.26.
      double v = std::strtod(t.c_str(), nullptr) * 0.01;
      benchmark::DoNotOptimize(v);
    }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_Scan_SystemPercent(benchmark::State& state) {
  IFormatter* f = percent().get();
  Variant value;
  for (auto _ : state)
    for (const String& t : strings()) {
      benchmark::DoNotOptimize(f->scan(value, t));
      benchmark::DoNotOptimize(value);
    }
  state.SetItemsProcessed(state.iterations() * kValues);
}

BENCHMARK(BM_Print_snprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_SystemPercent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_strtod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_SystemPercent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!percent()) {
    std::fprintf(stderr, "System.Percent missing\n");
    return 1;
  }
  // Fills the strings, and through them the texts and the values, so that no benchmark pays for
  // building its input.
  strings();
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  reporter.printRatios("100,000 values each",
                       {{"BM_Print_SystemPercent", "BM_Print_snprintf"}, {"BM_Scan_SystemPercent", "BM_Scan_strtod"}});
  // Drops the reference while main still runs, rather than leaving it to the destruction of
  // statics at exit.
  percent().reset();
  return 0;
}
