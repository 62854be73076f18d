#pragma once
// An X server of a test's own: Xvfb on a display number the server picks
// itself (-displayfd), so tests run side by side with each other and with a
// desktop. Stopped when the object goes. Only window tests start one; every
// other test runs without a display.

#include <cstdlib>
#include <string>

#include "tests/support/spawnedserver.h"

class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  /// The server program, or "" when it is not installed.
  static std::string program() { return SpawnedServer::find({"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}); }

  /// Starts the server with one screen of width x height; true once it
  /// accepts clients (within timeoutMs).
  bool start(int width = 1024, int height = 768, int timeoutMs = 30000) {
    const std::string path = program();
    if (path.empty() || !display_.empty()) return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The server writes its display number once it is ready for clients.
    const std::string number =
        process_.start({path, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, timeoutMs);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }

  void stop() {
    process_.stop();
    display_.clear();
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
  /// The server's process id while it runs, else -1.
  pid_t pid() const { return process_.pid(); }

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
  SpawnedServer process_;
  std::string display_;
};
