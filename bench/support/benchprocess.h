#pragma once
// A child process of a benchmark, measured from outside: spawned with extra
// environment variables (and without the display's), its output in a file,
// killed when the object goes. Its CPU comes from the scheduler's nanosecond
// count of each of its threads, its wake-ups from their voluntary context
// switches and its memory from the kernel's resident set.
//
// Every running child is also entered in a process-wide list that
// killAllBenchProcesses() empties, so a benchmark that is stopped by a
// signal or its own deadline still kills what it started.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

/// The pids of the running children (at most 1024, the rest untracked).
/// Async-signal-safe to walk: a fixed array of plain integers.
inline volatile pid_t gBenchChildren[1024];

inline void trackBenchChild(pid_t pid, bool running) {
  for (volatile pid_t& slot : gBenchChildren)
    if (running ? slot == 0 : slot == pid) {
      slot = running ? pid : 0;
      return;
    }
}

/// Kills every child still tracked (SIGKILL); safe in a signal handler.
inline void killAllBenchProcesses() {
  for (volatile pid_t& slot : gBenchChildren)
    if (slot > 0) {
      ::kill(slot, SIGKILL);
      slot = 0;
    }
}

/// This program's own file, or empty when the system does not say.
inline std::string benchSelfPath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return {};
  path[n] = 0;
  return path;
}

/// The program name in the bin folder beside this program's folder (where
/// the build puts the programs a benchmark starts).
inline std::string benchBinPath(const char* name) {
  const std::string self = benchSelfPath();
  if (self.empty()) return name;
  return (std::filesystem::path(self).parent_path().parent_path() / "bin" / name).string();
}

/// Sum over every thread of pid of the first number in its file `name`,
/// or of the number after `key` on the line that starts with it.
inline double sumOverThreads(pid_t pid, const char* name, const char* key) {
  double total = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / name);
    std::string line;
    while (std::getline(in, line)) {
      if (key && line.rfind(key, 0) != 0) continue;
      total += std::atof(line.c_str() + (key ? std::string(key).size() : 0));
      break;
    }
  }
  return total;
}

class BenchProcess {
 public:
  /// Spawns program with args; extra ("NAME=value") replaces or adds
  /// variables, and DISPLAY and WAYLAND_DISPLAY are dropped unless extra
  /// gives them. Output (stdout and stderr) goes to the file output.
  /// pid() answers -1 when it could not start.
  BenchProcess(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& extra,
               const std::string& output) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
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
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ > 0) trackBenchChild(pid_, true);
  }
  /// Adopts a child this process forked itself.
  explicit BenchProcess(pid_t forked) : pid_(forked) {
    if (pid_ > 0) trackBenchChild(pid_, true);
  }
  ~BenchProcess() { stop(SIGKILL); }
  BenchProcess(const BenchProcess&) = delete;
  BenchProcess& operator=(const BenchProcess&) = delete;

  /// Sends sig and reaps the child.
  void stop(int sig) {
    if (pid_ <= 0) return;
    ::kill(pid_, sig);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    trackBenchChild(pid_, false);
    pid_ = -1;
  }
  pid_t pid() const { return pid_; }

  /// CPU ms the process's threads have run, to the nanosecond.
  double cpuMs() const { return sumOverThreads(pid_, "schedstat", nullptr) / 1e6; }
  /// Times its threads went to sleep of their own (voluntary context switches).
  double wakeUps() const { return sumOverThreads(pid_, "status", "voluntary_ctxt_switches:"); }
  /// Its resident set in kB (0 when gone).
  double rssKb() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6);
    return 0;
  }

 private:
  pid_t pid_ = -1;
};
