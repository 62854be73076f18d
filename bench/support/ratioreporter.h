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

#include <algorithm>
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

  /// Every repetition's adjusted real time, by benchmark name (without the
  /// "/repeats" suffix), in run order; and its CPU time.
  std::map<std::string, std::vector<double>> repetitions;
  std::map<std::string, std::vector<double>> cpuRepetitions;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) {
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
        repetitions[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        cpuRepetitions[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
      }
    ConsoleReporter::ReportRuns(runs);
  }

  /// Initialises the library from the command line and runs the selected
  /// benchmarks into this reporter. False for arguments it does not know.
  /// Repetitions of the benchmarks alternate (random interleaving: each
  /// round runs every benchmark once, in a new order) unless the command
  /// line says otherwise, so that a program and its baseline share the
  /// machine's moods.
  bool run(int& argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
      chosen = chosen || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    if (!chosen) args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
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

  /// Prints, for each pair, the median and the range of the ratios of the
  /// repetitions taken in turn (repetition i of ours over repetition i of the
  /// baseline; run() makes them alternate). With cpu, of the CPU times instead of the real times.
  void printRatioSpread(const char* heading, std::initializer_list<std::pair<const char*, const char*>> pairs,
                        bool cpu = false) const {
    const auto& times = cpu ? cpuRepetitions : repetitions;
    std::printf("\nRatios against the baseline of the same run, median [range] (%s):\n", heading);
    for (const auto& [ours, baseline] : pairs) {
      auto a = times.find(ours);
      auto b = times.find(baseline);
      if (a == times.end() || b == times.end()) continue;
      std::vector<double> ratios;
      for (size_t i = 0; i < a->second.size() && i < b->second.size(); ++i)
        if (b->second[i] > 0) ratios.push_back(a->second[i] / b->second[i]);
      if (ratios.empty()) continue;
      std::sort(ratios.begin(), ratios.end());
      const size_t n = ratios.size();
      const double median = n % 2 ? ratios[n / 2] : 0.5 * (ratios[n / 2 - 1] + ratios[n / 2]);
      std::printf("  %-28s / %-28s = %.2f [%.2f .. %.2f] over %zu\n", ours, baseline, median, ratios.front(),
                  ratios.back(), n);
    }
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
