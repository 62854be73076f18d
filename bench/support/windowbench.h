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

#include "core/corelibrary.h"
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

inline std::string binPath(const char* name) {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return name;
  path[n] = 0;
  return (std::filesystem::path(path).parent_path().parent_path() / "bin" / name).string();
}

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
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& extra,
          const std::string& output) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("DISPLAY=", 0) == 0) continue;  // only where extra gives one
      const std::string name = entry.substr(0, entry.find('=') + 1);
      if (std::any_of(extra.begin(), extra.end(), [&name](const std::string& x) { return x.rfind(name, 0) == 0; }))
        continue;
      env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);  // the discovery lines are warnings
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() { stop(SIGKILL); }
  void stop(int sig) {
    if (pid_ <= 0) return;
    ::kill(pid_, sig);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  pid_t pid() const { return pid_; }

  /// CPU ms the process's threads have run, to the nanosecond (the
  /// scheduler's own count: the clock ticks of /proc/<pid>/stat are too
  /// coarse for an idle program).
  double cpuMs() const {
    double ns = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
      std::ifstream in(task.path() / "schedstat");
      double running = 0;
      if (in >> running) ns += running;
    }
    return ns / 1e6;
  }

 private:
  pid_t pid_ = -1;
};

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
  CoreLibrary::registerLibrary();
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
