#pragma once
// links: platform_gui_gtk params core
// What the window benchmarks share: the clock they time with, the median,
// the programs beside the benchmark's own folder, the X server of the run
// (Xvfb, started on first use, exported as DISPLAY), a process with extra
// variables whose output goes to a file, and the main that runs them and
// stops the display and the server at the end.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/benchprocess.h"
#include "params/paramslibrary.h"
#include "platform/gui/gtk/gtkdisplay.h"
#include "platform/gui/guilibrary.h"
#include "tests/support/xvfbserver.h"

extern char** environ;

inline double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

inline std::string binPath(const char* name) { return benchBinPath(name); }

// Made on first use, kept past the benchmarks (GTK holds its display to
// the end) and stopped by main.
inline XvfbServer* gServer = nullptr;

inline XvfbServer& server() {
  if (!gServer) {
    gServer = new XvfbServer;
    if (gServer->start()) gServer->exportEnvironment();
  }
  return *gServer;
}

/// A process with extra variables, its output in a file; killed at the end.
using Process = BenchProcess;

/// How often text occurs in the file at path.
inline int countIn(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int n = 0;
  for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
  return n;
}

/// The libraries, the benchmarks of the command line, then GTK's display and
/// the X server stopped (no server outlives the run); 1 on unknown arguments.
inline int runWindowBenchmarks(int argc, char** argv) {
  ParamsLibrary::registerLibrary();
  GuiLibrary::registerLibrary();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GtkDisplay::instance().stop();
  if (gServer) gServer->stop();
  return 0;
}
