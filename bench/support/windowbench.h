#pragma once
// links: platform_gui_gtk params core
// What the window benchmarks share: the clock they time with, the median,
// the programs beside the benchmark's own folder, the X server of the run
// (Xvfb, started on first use, exported as DISPLAY), a process with extra
// variables whose output goes to a file, a discovery port range of the
// run's own, the server's CPU, and the main that runs them and stops the
// display and the server at the end.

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
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/benchprocess.h"
#include "params/paramslibrary.h"
#include "platform/gui/gtk/gtkdisplay.h"
#include "platform/gui/guilibrary.h"
#include "tests/support/freeports.h"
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

/// The first of count (at most 64) consecutive discovery ports that were
/// all free when chosen, picked at random as the tests pick theirs and
/// reserved against other programs for the rest of this process
/// (reservePortRange); 0 when no free range was found.
inline uint16_t privatePortRange(uint16_t count) {
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 200; ++attempt) {
    const uint16_t base = static_cast<uint16_t>(24000 + (random() % 200) * 64);
    bool free = true;
    for (uint16_t i = 0; i < count && free; ++i) free = udpPortFree(static_cast<uint16_t>(base + i));
    if (free && reservePortRange(base, count)) return base;
  }
  return 0;
}

/// CPU the X server of the run has taken so far (user and system time
/// from /proc), in ms; 0 without a server.
inline double serverCpuMs() {
  if (!gServer || gServer->pid() <= 0) return 0;
  std::ifstream in("/proc/" + std::to_string(gServer->pid()) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command's closing parenthesis: state is the
  // third, utime the 14th and stime the 15th of the whole line.
  const size_t close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(all.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::atof(field.c_str());
  return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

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
