#pragma once
// Google Benchmark's console output, plus the time per iteration of every
// benchmark, so that a program can print its ratios against a baseline
// measured in the same run.
//
//   int main(int argc, char** argv) {
//     RatioReporter reporter;
//     if (!reporter.run(argc, argv)) return 1;
//     reporter.printRatios("goal <= 1.2", {{"BM_Ours", "BM_Baseline"}});
//   }

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  /// Adjusted real time per iteration, by benchmark name.
  std::map<std::string, double> times;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  /// Initialises the library from the command line and runs the selected
  /// benchmarks into this reporter. False for arguments it does not know.
  bool run(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(this);
    benchmark::Shutdown();
    return true;
  }

  /// The time of ours divided by the time of baseline; a negative value when
  /// either did not run (filtered out) or the baseline took no time.
  double ratio(const std::string& ours, const std::string& baseline) const {
    auto a = times.find(ours);
    auto b = times.find(baseline);
    if (a == times.end() || b == times.end() || b->second <= 0) return -1;
    return a->second / b->second;
  }

  /// Prints a heading and "ours / baseline = ratio" for each pair that ran.
  void printRatios(const char* heading, std::initializer_list<std::pair<const char*, const char*>> pairs) const {
    std::printf("\nRatio against the baseline of the same run (%s):\n", heading);
    for (const auto& [ours, baseline] : pairs) {
      double r = ratio(ours, baseline);
      if (r >= 0) std::printf("  %-28s / %-28s = %.2f\n", ours, baseline, r);
    }
  }
};
