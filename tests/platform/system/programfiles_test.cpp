// Starting the program again and loading native plug-ins.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/system/files/executableloader.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/pluginmanager.h"
#include "tests/support/filetestfolder.h"

namespace fs = std::filesystem;

namespace {

/// The text of path once it exists (at most 4 s): the writer renames it
/// into place whole.
std::string readWhenThere(const std::string& path) {
  // 200 rounds of 20 ms make the 4 s. If the file never shows up, the stream stays unopened and
  // the result is empty, so the caller's text checks fail instead of the test hanging.
  for (int i = 0; i < 200 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Turns down one plug-in by its exact file name and accepts any other.
class OnlyAccepting final : public IPlugInFilter {
 public:
  bool acceptsPlugIn(const char* name) const override { return std::string(name) != "refusingplugin.so"; }
};

}  // namespace

TEST(ExecutableLoader, RestartStartsTheProgramWithItsArgumentsAndNoBlockedSignals) {
  std::string folder = FileTestFolder::path() + "/restart";
  fs::create_directories(folder);
  std::string script = folder + "/program.sh";
  std::string report = folder + "/report";
  // The temporary stream closes at the end of this statement, so the script is complete and no
  // longer open for writing when it is started; Linux refuses to execute a file that is still open
  // for writing.
  std::ofstream(script) << "#!/bin/sh\n"
                           "grep SigBlk /proc/self/status > " +
                               report +
                               ".tmp\n"
                               "echo \"$@\" >> " +
                               report +
                               ".tmp\n"
                               "mv " +
                               report + ".tmp " + report + "\n";
  fs::permissions(script, fs::perms::owner_all);
  ExecutableLoader::instance().setExecutablePath(script);
  sigset_t usr1, old;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  // A blocked signal mask survives fork and exec. If restartProgram did not clear it, the script
  // would report a bit for SIGUSR1 (signal 10 on common Linux machines gives 0000000000000200)
  // instead of sixteen zeros.
  pthread_sigmask(SIG_BLOCK, &usr1, &old);  // as the run loop keeps it
  bool started = GetExecutableLoader()->restartProgram({"/restart"});
  // The mask is put back before ASSERT_TRUE, which leaves the test on failure and would otherwise
  // keep SIGUSR1 blocked for the tests after it.
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ExecutableLoader::instance().setExecutablePath("");
  ASSERT_TRUE(started);
  std::string text = readWhenThere(report);
  EXPECT_NE(text.find("SigBlk:\t0000000000000000"), std::string::npos) << text;
  // The line breaks on both sides show that "/restart" is the whole argument list: the script
  // echoes "$@" on one line of its own.
  EXPECT_NE(text.find("\n/restart\n"), std::string::npos) << text;

  // A program that cannot be started has to be reported to the caller as false.
  ExecutableLoader::instance().setExecutablePath(folder + "/missing");
  EXPECT_FALSE(GetExecutableLoader()->restartProgram({}));
  ExecutableLoader::instance().setExecutablePath("");
}

TEST(PlugInManager, LoadsTheNativePlugInsOfAFolderAndTerminatesThem) {
  std::string built = std::string(DOVRIN_BINARY_DIR) + "/tests/plugins";
  std::string folder = FileTestFolder::path() + "/Plugins";
  fs::create_directories(folder);
  fs::copy_file(built + "/acceptingplugin.so", folder + "/a-accepting.so", fs::copy_options::overwrite_existing);
  fs::copy_file(built + "/refusingplugin.so", folder + "/refusingplugin.so", fs::copy_options::overwrite_existing);
  std::ofstream(folder + "/broken.so") << "not a shared object";
  std::ofstream(folder + "/readme.txt") << "text";
  // The link leads to a plug-in that would load, so the count of 1 below shows that links add
  // nothing.
  fs::create_symlink(folder + "/a-accepting.so", folder + "/linked.so");
  FileLocation location = FileLocation::fromPosixPath(folder, true);

  PlugInManager& manager = PlugInManager::instance();
  EXPECT_EQ(manager.loadPlugIns(location, "Script", nullptr), 0);
  EXPECT_EQ(manager.loadPlugIns(location, kNativePlugIns, nullptr), 1);  // no link, no refusal, nothing broken
  EXPECT_EQ(manager.countPlugIns(), 1);
  // RTLD_NOLOAD gives a handle only for a library that is already loaded, so a non-null result
  // proves that the manager loaded this very file. The handle also counts as a reference and keeps
  // the code mapped after terminatePlugIns.
  void* handle = ::dlopen((folder + "/a-accepting.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  auto calls = reinterpret_cast<int32_t (*)(int32_t)>(::dlsym(handle, "PlugInCalls"));
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(calls(kPlugInLoad), 1);
  manager.terminatePlugIns();
  EXPECT_EQ(calls(kPlugInTerminate), 1);  // still loaded through this test's own handle
  EXPECT_EQ(manager.countPlugIns(), 0);
  ::dlclose(handle);

  OnlyAccepting filter;
  // Without the accepting copy, only the file that the filter refuses by name and the broken one
  // are left to try.
  fs::remove(folder + "/a-accepting.so");
  EXPECT_EQ(manager.loadPlugIns(location, kNativePlugIns, &filter), 0);
  EXPECT_EQ(manager.loadPlugIns(FileLocation::fromPosixPath(folder + "/none", true), kNativePlugIns, nullptr), 0);
}
