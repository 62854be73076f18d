#pragma once
// The simulator as a process, for the end-to-end tests of the simulator and
// of the device client: the program built beside them (../bin/plindor from
// the test program's folder).

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A plindor process started by a test: its own temporary APPDATA and HOME,
// its standard output captured in a file, stopped by signal (or killed at
// the latest when the object goes away).
class PlindorProcess {
 public:
  // dataFolder: the folder used as APPDATA and HOME (created if missing).
  explicit PlindorProcess(const std::string& dataFolder);
  ~PlindorProcess();

  PlindorProcess(const PlindorProcess&) = delete;
  PlindorProcess& operator=(const PlindorProcess&) = delete;

  // Adds (or replaces) a variable of the program's environment; call before start.
  void setEnvironment(const std::string& name, const std::string& value);
  // Starts the program with these arguments. False when it cannot start.
  bool start(const std::vector<std::string>& arguments);
  // Sends a signal to the running process.
  bool signal(int number);
  // Waits at most timeoutMs for the process to end; true with its exit
  // status in exitCode (the signal number plus 128 when a signal ended it).
  bool wait(int timeoutMs, int& exitCode);
  // Everything the process has written to standard output so far.
  std::string output() const;
  // Waits at most timeoutMs until the output contains text.
  bool waitForOutput(const std::string& text, int timeoutMs) const;

  bool running() const { return pid > 0; }
  pid_t getPid() const { return pid; }
  const std::string& getDataFolder() const { return dataFolder; }
  // The settings file of the simulated speaker below the data folder.
  std::string settingsPath() const;

  // The built program: bin/plindor beside the folder of the running program.
  static std::string binaryPath();

 private:
  std::string dataFolder;
  std::string outputPath;
  std::vector<std::pair<std::string, std::string>> extraEnvironment;
  pid_t pid = -1;
};

extern char** environ;

inline PlindorProcess::PlindorProcess(const std::string& folder)
    : dataFolder(folder), outputPath(folder + "/stdout.txt") {
  ::mkdir(folder.c_str(), 0700);
}

inline PlindorProcess::~PlindorProcess() {
  if (pid > 0) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
}

inline std::string PlindorProcess::binaryPath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return "plindor";
  path[n] = 0;
  return (std::filesystem::path(path).parent_path().parent_path() / "bin" / "plindor").string();
}

inline std::string PlindorProcess::settingsPath() const { return dataFolder + "/Korvalis/Vemla/Vemla.settings"; }

inline void PlindorProcess::setEnvironment(const std::string& name, const std::string& value) {
  for (auto& entry : extraEnvironment)
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  extraEnvironment.emplace_back(name, value);
}

inline bool PlindorProcess::start(const std::vector<std::string>& arguments) {
  if (pid > 0) return false;
  std::vector<std::string> args;
  args.push_back(binaryPath());
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The environment of the test, with every per-user folder in the data folder.
  std::vector<std::string> env;
  for (char** e = environ; *e; e++) {
    std::string entry = *e;
    if (entry.rfind("APPDATA=", 0) == 0 || entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0 ||
        entry.rfind("ZELNET_", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("APPDATA=" + dataFolder);
  env.push_back("HOME=" + dataFolder);
  env.push_back("XDG_CONFIG_HOME=" + dataFolder + "/config");
  env.push_back("XDG_DATA_HOME=" + dataFolder + "/data");
  env.push_back("XDG_RUNTIME_DIR=" + dataFolder);
  for (const auto& entry : extraEnvironment) env.push_back(entry.first + "=" + entry.second);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    pid = -1;
    return false;
  }
  return true;
}

inline bool PlindorProcess::signal(int number) { return pid > 0 && ::kill(pid, number) == 0; }

inline bool PlindorProcess::wait(int timeoutMs, int& exitCode) {
  if (pid <= 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      pid = -1;
      exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

inline std::string PlindorProcess::output() const {
  std::ifstream in(outputPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool PlindorProcess::waitForOutput(const std::string& text, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (output().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
