#pragma once
// A server program a test starts for itself (an X server, a message bus)
// that writes one line when it is ready for clients (its display, its
// address) on descriptor 3. Stopped (SIGTERM, then waited for) when the
// object goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

extern char** environ;

class SpawnedServer {
 public:
  SpawnedServer() = default;
  ~SpawnedServer() { stop(); }
  SpawnedServer(const SpawnedServer&) = delete;
  SpawnedServer& operator=(const SpawnedServer&) = delete;

  /// The first of paths that can be run, or "" when none can.
  static std::string find(std::initializer_list<const char*> paths) {
    for (const char* path : paths)
      if (::access(path, X_OK) == 0) return path;
    return {};
  }

  /// Starts args (the program first; its standard descriptors on
  /// /dev/null) and answers the line it writes on descriptor 3 within
  /// timeoutMs; "" (and the program stopped) when it writes none.
  std::string start(std::vector<std::string> args, int timeoutMs) {
    if (args.empty() || pid_ > 0) return {};
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // the child's descriptor 3 stays open
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int result = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (result != 0) {
      pid_ = -1;
      ::close(fds[0]);
      return {};
    }
    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, timeoutMs) > 0) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    ::close(fds[0]);
    if (line.empty()) stop();
    return line;
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  /// The server's process id while it runs, else -1.
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};
