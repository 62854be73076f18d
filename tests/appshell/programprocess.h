#pragma once
// A dovrin-control process started by a test, with a home of its own (HOME,
// the XDG folders) and its standard output and error captured in a file.
// Killed when the object goes, if still running. It gets no display (DISPLAY,
// WAYLAND_DISPLAY) unless the test gives it one: it runs headless.

#include <sys/types.h>

#include <string>
#include <vector>

class ProgramProcess {
 public:
  /// home: the folder the process's per-user variables point into (made).
  explicit ProgramProcess(const std::string& home);
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  /// Adds (or replaces) a variable of the program's environment; call
  /// before start. Without ZELNET_PORT_BASE of its own the program looks for
  /// speakers on a port range found free, never on the default one.
  void setEnvironment(const std::string& name, const std::string& value);
  /// Starts program (empty: programPath()) with arguments.
  bool start(const std::vector<std::string>& arguments = {}, const std::string& program = {});
  bool signal(int number);
  /// Waits at most timeoutMs for the end; exitCode is the status, or 128 +
  /// the signal that ended it.
  bool wait(int timeoutMs, int& exitCode);
  std::string output() const;
  bool waitForOutput(const std::string& text, int timeoutMs) const;
  /// How often text occurs in the output.
  int countInOutput(const std::string& text) const;

  pid_t getPid() const { return pid_; }
  const std::string& getHome() const { return home_; }
  /// The user settings file and the runtime folder inside the home.
  std::string settingsPath() const { return home_ + "/config/Dovrin Control.settings"; }
  std::string runtimeFolder() const { return home_ + "/runtime"; }

  static std::string programPath();

 private:
  std::string home_;
  std::string outputPath_;
  std::vector<std::pair<std::string, std::string>> environment_;
  pid_t pid_ = -1;
};

/// True when process pid has ended (for a process that is not our child),
/// waiting at most timeoutMs.
bool waitForEnd(pid_t pid, int timeoutMs);
