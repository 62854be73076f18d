#pragma once
// A D-Bus message bus of a test's own (dbus-daemon with the session
// configuration, which lets any client own any name), so a test can play a
// system service without touching the machine's buses, and what such a
// test does on it through GIO. Stopped when the object goes.

#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class PrivateBus {
 public:
  PrivateBus() = default;
  ~PrivateBus() { stop(); }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  /// The daemon program, or "" when it is not installed.
  static std::string program() {
    for (const char* path : {"/usr/bin/dbus-daemon", "/bin/dbus-daemon"})
      if (::access(path, X_OK) == 0) return path;
    return {};
  }

  /// Starts the daemon; true once it told its address (within timeoutMs).
  bool start(int timeoutMs = 30000) {
    const std::string path = program();
    if (path.empty() || pid_ > 0) return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // the child's descriptor 3 stays open
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {path, "--session", "--nofork", "--nopidfile", "--print-address=3"};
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
    // The daemon writes its address once it accepts clients.
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, timeoutMs) > 0) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      address_ += c;
    }
    ::close(fds[0]);
    if (address_.empty()) {
      stop();
      return false;
    }
    return true;
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  /// The bus's address once started.
  const std::string& address() const { return address_; }

  /// A new client connection to the bus (the caller's reference), or null.
  GDBusConnection* connect() const {
    return g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
  }
  /// connection becomes the primary owner of name; false when it does not.
  static bool own(GDBusConnection* connection, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name, 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply) return false;
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    return result == 1;
  }
  /// A round trip to the bus: what connection sent before is processed.
  static bool roundTrip(GDBusConnection* connection) {
    GVariant* reply =
        g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    return reply != nullptr;
  }
  /// Broadcasts logind's PrepareForSleep(sleeping) from connection and
  /// waits until it left.
  static bool emitPrepareForSleep(GDBusConnection* connection, bool sleeping) {
    return g_dbus_connection_emit_signal(connection, nullptr, "/org/freedesktop/login1",
                                         "org.freedesktop.login1.Manager", "PrepareForSleep",
                                         g_variant_new("(b)", sleeping), nullptr) &&
           g_dbus_connection_flush_sync(connection, nullptr, nullptr);
  }

 private:
  pid_t pid_ = -1;
  std::string address_;
};
