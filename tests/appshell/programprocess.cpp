/*
 * Runs a program as a child process with a private environment and follows it through waitpid and
 * the file that takes its output. The state shared by the methods is pid_: positive while a child
 * is not yet reaped, -1 otherwise, and tested before a signal or a wait. The timed waits poll up
 * to a steady-clock deadline and check once before they look at the time, so a timeout of 0 still
 * gives one check.
 */
#include "programprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/freeports.h"

extern char** environ;

ProgramProcess::ProgramProcess(const std::string& home) : home_(home), outputPath_(home + "/output.txt") {
  std::filesystem::create_directories(home + "/runtime");
}

ProgramProcess::~ProgramProcess() {
  // The test matters: kill with -1 would signal every process the user may reach.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

void ProgramProcess::setEnvironment(const std::string& name, const std::string& value) {
  for (auto& entry : environment_)
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  environment_.emplace_back(name, value);
}

std::string ProgramProcess::programPath() { return std::string(DOVRIN_BINARY_DIR) + "/bin/dovrin-control"; }

bool ProgramProcess::start(const std::vector<std::string>& arguments, const std::string& program) {
  if (pid_ > 0) return false;
  std::vector<std::string> args{program.empty() ? programPath() : program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into args, which must not change until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Dropped because these names are set anew below, and a doubled name leaves open which value
    // counts. The display variables return only through setEnvironment.
    if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0 || entry.rfind("APPDATA=", 0) == 0 ||
        entry.rfind("ZELNET_", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  bool ownPorts = false;
  for (const auto& entry : environment_) ownPorts = ownPorts || entry.first == "ZELNET_PORT_BASE";
  if (!ownPorts) {
    // Kept in environment_, so a second start uses the same ports. Port counts set without a base
    // are replaced too.
    setEnvironment("ZELNET_PORT_BASE", std::to_string(freePortRange(21000, 800, 10)));
    setEnvironment("ZELNET_PORT_COUNT", "6");
    setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
  }
  for (const auto& entry : environment_) env.push_back(entry.first + "=" + entry.second);
  env.push_back("HOME=" + home_);
  env.push_back("XDG_CONFIG_HOME=" + home_ + "/config");
  env.push_back("XDG_DATA_HOME=" + home_ + "/data");
  env.push_back("XDG_DOCUMENTS_DIR=" + home_ + "/docs");
  env.push_back("XDG_RUNTIME_DIR=" + runtimeFolder());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Appends, so the text of an earlier run in the same home is still found after a restart.
  posix_spawn_file_actions_addopen(&actions, 1, outputPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Actions run in order: descriptor 1 must already be the file when 2 is made its copy.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  int result = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // After a failed spawn the value of pid_ is unspecified.
  if (result != 0) pid_ = -1;
  return result == 0;
}

bool ProgramProcess::signal(int number) { return pid_ > 0 && ::kill(pid_, number) == 0; }

bool ProgramProcess::wait(int timeoutMs, int& exitCode) {
  if (pid_ <= 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child is reaped and its number may be reused, so it must not be signaled again.
      pid_ = -1;
      // A child ended by SIGKILL, signal 9, gives 137.
      exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string ProgramProcess::output() const {
  std::ifstream in(outputPath_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ProgramProcess::waitForOutput(const std::string& text, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (output().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int ProgramProcess::countInOutput(const std::string& text) const {
  std::string all = output();
  int n = 0;
  // Counts without overlap: "aa" occurs twice in "aaaa".
  for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
  return n;
}

bool waitForEnd(pid_t pid, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Signal 0 only probes. Any error but ESRCH, such as a missing permission, means the process
    // still exists.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
