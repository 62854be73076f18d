/*
 * Finds the running program's file and starts programs as separate processes. Restarting combines
 * the two: the located path is launched with the given arguments, while the calling process
 * carries on and must end itself if it is to be replaced.
 */
#include "platform/system/files/executableloader.h"

#include <signal.h>
#include <spawn.h>

#include <filesystem>
#include <string_view>
#include <system_error>

extern char** environ;

ExecutableLoader& ExecutableLoader::instance() {
  // Created on first use and never deleted, so it stays usable while other static objects are
  // destroyed at exit.
  static ExecutableLoader* loader = new ExecutableLoader;
  return *loader;
}

tresult ExecutableLoader::queryInterface(const UID& iid, void** out) {
  return lendInterface<IExecutableLoader>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

bool ExecutableLoader::getExecutableLocation(const void*, FileLocation& out) {
  std::string path = override_;
  if (path.empty()) {
    std::error_code ec;
    path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec || path.empty()) return false;
    // A program file replaced while it runs (an update) reads as "<path>
    // (deleted)": the program is now the file that has its name.
    constexpr std::string_view kDeleted = " (deleted)";
    // "/opt/app (deleted)" loses its last 10 characters and becomes "/opt/app". The existence test
    // keeps a file whose real name ends that way.
    if (path.ends_with(kDeleted) && !std::filesystem::exists(path, ec)) path.resize(path.size() - kDeleted.size());
  }
  out = FileLocation::fromPosixPath(path, false);
  return true;
}

bool ExecutableLoader::restartProgram(const std::vector<std::string>& arguments) {
  FileLocation self;
  std::string path;
  if (!getExecutableLocation(nullptr, self) || !self.toPosixPath(path)) return false;
  return startProgram(path, arguments);
}

bool ExecutableLoader::startProgram(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<std::string> texts;
  texts.push_back(path);
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Pointers are taken only once texts is complete, since a growing vector would move its strings.
  // By convention the path is also the first argument, and a null ends the list.
  for (std::string& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);

  // The caller may block signals it waits for (the run loop does); the new
  // program must not inherit that.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Signals ignored in this process would stay ignored in the new program, so these are put back
  // to their default action.
  for (int n : {SIGINT, SIGTERM, SIGUSR1, SIGHUP, SIGPIPE}) sigaddset(&defaults, n);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Without these flags posix_spawn disregards the mask and the defaults set above.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int r = posix_spawn(&pid, texts[0].c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns an error number directly, zero for success. The new process is not waited
  // for here, and its pid is not passed on.
  return r == 0;
}
