#pragma once

#include <sys/types.h>

#include <string>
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

  // The folder of the built program.
  static std::string binaryPath();

 private:
  std::string dataFolder;
  std::string outputPath;
  std::vector<std::pair<std::string, std::string>> extraEnvironment;
  pid_t pid = -1;
};
