// links: persistence
//
// File name patterns: the pathological "*a*a*a*a*a*b*" against a name of n
// "a"s (no match: a backtracking matcher tries every placing of the stars;
// the linear one searches the whole name for the "b") and the everyday
// "*.xml" against a name of the same length, both through
// the linear matcher of the file name filters, in the same run. The program
// prints the time per character of each and their ratio (goal: the ratio
// stays small and does not grow with n).
//
// For comparison, the regular expression of the text library, which the
// filters used before, on the same pattern and names of 16 to 22 characters.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "persistence/files/wildcardpattern.h"
#include "platform/text/iregularexpression.h"

namespace {

const char16_t* const kPathological = u"*a*a*a*a*a*b*";

String nameOf(int n, const char16_t* suffix = u"") {
  std::u16string text(static_cast<size_t>(n), u'a');
  text += suffix;
  return String(text.data(), static_cast<int32_t>(text.size()));
}

void BM_Wildcard_Pathological(benchmark::State& state) {
  const WildcardPattern pattern{String(kPathological)};
  const String name = nameOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pattern.matches(name));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Wildcard_Plain(benchmark::State& state) {
  const WildcardPattern pattern{String(u"*.xml")};
  const String name = nameOf(static_cast<int>(state.range(0)), u".txt");
  for (auto _ : state) benchmark::DoNotOptimize(pattern.matches(name));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The expression the filters made of the pattern: ".*a.*a.*a.*a.*a.*b.*".
void BM_Regex_Pathological(benchmark::State& state) {
  auto expression = adoptReference(CreateRegularExpression());
  if (expression->construct(*String(u".*a.*a.*a.*a.*a.*b.*").getText(), kRegexIgnoreCase) != kResultOk)
    state.SkipWithError("expression refused");
  const String name = nameOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(expression->isFullMatch(*name.getText()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr int kLengths[] = {1000, 4000, 16000, 64000};

void lengths(benchmark::internal::Benchmark* b) {
  for (int n : kLengths) b->Arg(n);
}

BENCHMARK(BM_Wildcard_Pathological)->Apply(lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wildcard_Plain)->Apply(lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Regex_Pathological)->DenseRange(16, 22, 2)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n\"*a*a*a*a*a*b*\" against \"*.xml\" on names of the same length, same run:\n");
  for (int n : kLengths) {
    auto bad = reporter.times.find("BM_Wildcard_Pathological/" + std::to_string(n));
    auto plain = reporter.times.find("BM_Wildcard_Plain/" + std::to_string(n));
    if (bad == reporter.times.end() || plain == reporter.times.end() || plain->second <= 0) continue;
    std::printf("  %6d characters: %.2f ns per character, ratio %.2f\n", n, bad->second * 1000.0 / n,
                bad->second / plain->second);
  }
  return 0;
}
