#pragma once
// An X server of a test's own: Xvfb on a display number the server picks
// itself (-displayfd), so tests run side by side with each other and with a
// desktop. Stopped when the object goes. Only window tests start one; every
// other test runs without a display.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer() { stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  /// The server program, or "" when it is not installed.
  static std::string program() {
    for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
      if (::access(path, X_OK) == 0) return path;
    return {};
  }

  /// Starts the server with one screen of width x height; true once it
  /// accepts clients (within timeoutMs).
  bool start(int width = 1024, int height = 768, int timeoutMs = 30000) {
    const std::string path = program();
    if (path.empty() || pid_ > 0) return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // the child's descriptor 3 stays open
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {path, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int result = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (result != 0) {
      pid_ = -1;
      ::close(fds[0]);
      return false;
    }
    // The server writes its display number once it is ready for clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, timeoutMs) > 0) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
      stop();
      return false;
    }
    display_ = ":" + number;
    return true;
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  /// The process's one server for tests that show windows in their own
  /// process: GTK opens its display once per process, so every suite of a
  /// test program shares it. Started and exported on the first call (check
  /// display() for success), stopped when the process ends.
  static XvfbServer& shared() {
    static XvfbServer server;
    static const bool started = server.start() && (server.exportEnvironment(), true);
    (void)started;
    return server;
  }

  /// ":N" once started.
  const std::string& display() const { return display_; }

  /// Points this process's environment at the server, with the renderer
  /// and backend the window tests use.
  void exportEnvironment() const {
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("GSK_RENDERER", "cairo", 1);
    ::setenv("GTK_A11Y", "none", 1);
    // The cairo renderer needs no GL; probing it would load and unload the
    // GL driver, which leaves an allocation behind that the leak check
    // reports.
    ::setenv("GDK_DEBUG", "gl-disable", 1);
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
