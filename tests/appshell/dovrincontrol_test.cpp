// dovrin-control as a real process: start, quit on signals, one instance,
// restart.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <thread>

#include "programprocess.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"

namespace {

constexpr int kStartMs = 20000;  // generous: the sanitizers slow the start

// A file that is missing or cannot be opened gives an empty string, not an error; lockHolder
// relies on that.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id in the lock file, or 0 when the file is missing or empty, so 0 stands for a lock
// nobody holds. Other text that does not begin with a number makes std::stol throw.
pid_t lockHolder(const ProgramProcess& p) {
  std::string text = readFile(p.runtimeFolder() + "/speakerapp.lock");
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

}  // namespace

TEST(DovrinControl, StartsAndQuitsOnSigintAndSigtermWithItsSettingsSaved) {
  // Each signal gets a home of its own, on Linux run-2 and run-15, so the settings saved in the
  // first round cannot satisfy the checks of the second.
  for (int number : {SIGINT, SIGTERM}) {
    ProgramProcess program(FileTestFolder::path() + "/run-" + std::to_string(number));
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitForOutput("Welcome to Dovrin Control!", kStartMs)) << program.output();
    EXPECT_EQ(lockHolder(program), program.getPid());
    // No settings file exists after the start, so the one read below must have been written while
    // quitting.
    EXPECT_FALSE(std::filesystem::exists(program.settingsPath()));
    ASSERT_TRUE(program.signal(number));
    int exitCode = -1;
    ASSERT_TRUE(program.wait(kStartMs, exitCode));
    EXPECT_EQ(exitCode, 0) << program.output();
    std::string settings = readFile(program.settingsPath());
    EXPECT_NE(settings.find("<Settings"), std::string::npos) << settings;
    EXPECT_NE(settings.find("name=\"Dovrin Control\""), std::string::npos) << settings;
    EXPECT_EQ(lockHolder(program), 0);  // released
  }
}

// Settings that cannot be saved at the end are no silent loss: the console
// says which file failed and the exit code is 1.
TEST(DovrinControl, SettingsThatCannotBeSavedAtQuitFailTheRunAndSaySo) {
  ProgramProcess program(FileTestFolder::path() + "/unsaved");
  ASSERT_TRUE(program.start());
  ASSERT_TRUE(program.waitForOutput("Welcome to Dovrin Control!", kStartMs)) << program.output();
  // A folder in the file's place: no rename can put the file there.
  std::filesystem::create_directories(program.settingsPath() + "/in the way");
  ASSERT_TRUE(program.signal(SIGTERM));
  int exitCode = -1;
  ASSERT_TRUE(program.wait(kStartMs, exitCode));
  // The failed save changes the exit code but does not keep the program from ending.
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(program.countInOutput("Save file \"" + program.settingsPath() + "\" failed"), 1) << program.output();
}

TEST(DovrinControl, ASecondInstanceLeavesAtOnceWithZero) {
  ProgramProcess first(FileTestFolder::path() + "/single");
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(first.waitForOutput("Welcome to Dovrin Control!", kStartMs)) << first.output();
  ProgramProcess second(first.getHome());  // the same user
  ASSERT_TRUE(second.start());
  int exitCode = -1;
  ASSERT_TRUE(second.wait(kStartMs, exitCode));
  EXPECT_EQ(exitCode, 0);
  // Headless, the window manager cannot bring the first forward: the alert
  // text goes to the console. The second never ran its start-up.
  EXPECT_EQ(first.countInOutput("An instance of Dovrin Control is already running."), 1);
  EXPECT_EQ(first.countInOutput("Welcome to Dovrin Control!"), 1);
  // The lock still names the first process: the second neither took it over nor cleared it on its
  // way out.
  EXPECT_EQ(lockHolder(first), first.getPid());
  ASSERT_TRUE(first.signal(SIGTERM));
  ASSERT_TRUE(first.wait(kStartMs, exitCode));
  EXPECT_EQ(exitCode, 0);
}

TEST(DovrinControl, ARestartHandsOverToANewProcessThatHoldsTheLock) {
  ProgramProcess program(FileTestFolder::path() + "/restart");
  ASSERT_TRUE(program.start());
  ASSERT_TRUE(program.waitForOutput("Welcome to Dovrin Control!", kStartMs)) << program.output();
  // Read before the restart, to be compared with the process id the lock holds afterwards.
  const pid_t old = program.getPid();
  ASSERT_TRUE(program.signal(SIGUSR1));
  int exitCode = -1;
  ASSERT_TRUE(program.wait(kStartMs, exitCode));
  EXPECT_EQ(exitCode, 0);
  // The new process writes to the same output and takes the lock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  // The first welcome line is still in the output, so waiting for its mere presence would end at
  // once; the count has to reach two.
  while (program.countInOutput("Welcome to Dovrin Control!") < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(program.countInOutput("Welcome to Dovrin Control!"), 2) << program.output();
  // A new process that still met the old one's lock would print this text and leave.
  EXPECT_EQ(program.countInOutput("already running"), 0);
  const pid_t next = lockHolder(program);
  // This must stop the test before the kill below: a process id of 0 would send the signal to the
  // whole process group of the caller, the test itself included.
  ASSERT_GT(next, 0);
  EXPECT_NE(next, old);
  std::string commandLine = readFile("/proc/" + std::to_string(next) + "/cmdline");
  // Arguments in /proc/<pid>/cmdline are separated by null bytes, so the text needs an explicit
  // length: 14 characters of "dovrin-control", one null byte and 8 of "/restart" make 23. Without
  // the length the string would end at the null byte and the argument would go unchecked.
  EXPECT_NE(commandLine.find(std::string("dovrin-control\0/restart", 23)), std::string::npos);
  // The process object started the old process, which has ended. The new one is known just by the
  // id in the lock file, so it is signalled and awaited directly.
  ASSERT_EQ(::kill(next, SIGTERM), 0);
  EXPECT_TRUE(waitForEnd(next, kStartMs));
  EXPECT_EQ(lockHolder(program), 0);
}

TEST(DovrinControl, ARestartAfterTheProgramFileWasReplacedStartsTheNewFile) {
  // An update replaces the program file while it runs: the running process's
  // file is gone, and another file has its name.
  namespace fs = std::filesystem;
  const std::string folder = FileTestFolder::path() + "/replaced";
  // The second name keeps the file's content reachable while the program's own name is removed and
  // made again.
  const std::string kept = folder + "/kept", program = folder + "/bin/dovrin-control";
  fs::create_directories(folder + "/bin/Plugins");
  // Hard links work only within one file system, so the file is copied when the link fails, for
  // instance because the test folder lies on another one. The link from kept to program stays
  // inside one folder and has no such fallback.
  if (::link(ProgramProcess::programPath().c_str(), kept.c_str()) != 0) {
    ASSERT_TRUE(fs::copy_file(ProgramProcess::programPath(), kept));
  }
  ASSERT_EQ(::link(kept.c_str(), program.c_str()), 0);
  ProgramProcess process(folder + "/home");
  ASSERT_TRUE(process.start({}, program));
  ASSERT_TRUE(process.waitForOutput("Welcome to Dovrin Control!", kStartMs)) << process.output();
  const pid_t old = process.getPid();
  // Linux lets the process run on without its file name, but its /proc/self/exe then reads as the
  // old path with " (deleted)" added. A restart that took that text as a path would find no file,
  // although the proper name exists again.
  ASSERT_TRUE(fs::remove(program));
  ASSERT_EQ(::link(kept.c_str(), program.c_str()), 0);

  ASSERT_TRUE(process.signal(SIGUSR1));
  int exitCode = -1;
  ASSERT_TRUE(process.wait(kStartMs, exitCode));
  EXPECT_EQ(exitCode, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  while (process.countInOutput("Welcome to Dovrin Control!") < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(process.countInOutput("Welcome to Dovrin Control!"), 2) << process.output();
  const pid_t next = lockHolder(process);
  ASSERT_GT(next, 0);
  EXPECT_NE(next, old);
  std::error_code ec;
  // The exe link names the file the new process runs, and it must be the plain path without a "
  // (deleted)" ending. With the error code, an unreadable link gives an empty path and a failed
  // check instead of an exception.
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(next) + "/exe", ec).string(), program);
  ASSERT_EQ(::kill(next, SIGTERM), 0);
  EXPECT_TRUE(waitForEnd(next, kStartMs));
  fs::remove_all(folder, ec);
}

namespace {

/// The server id of the console line "ZELNET:server <id> available: <what>", or "".
std::string announcedId(const std::string& output, const std::string& what) {
  // Finds the first announcement of this speaker; a later one for the same name is not looked at.
  const size_t at = output.find(" available: " + what);
  if (at == std::string::npos) return {};
  // Searching backwards from the match finds the nearest prefix, so lines of other servers further
  // up do not supply the id.
  const size_t start = output.rfind("ZELNET:server ", at);
  // The prefix is 14 characters long: in "ZELNET:server 7 available: KR7" it starts at 0 and the
  // match at 15, which leaves 15 - 0 - 14 = 1 character, "7".
  return start == std::string::npos ? std::string() : output.substr(start + 14, at - start - 14);
}

}  // namespace

TEST(DovrinControl, SubscribesTheSpeakersThatComeAndShowsThemOnItsConsole) {
  const std::string folder = FileTestFolder::path() + "/discovery";
  const std::string base = std::to_string(freePortRange(22000, 800, 10));
  // Each speaker gets its own folder, such as discovery-kr7, but the same port settings as the
  // program below: both sides have to agree on the ports to meet.
  auto speaker = [&](const std::string& name) {
    auto p = std::make_unique<PlindorProcess>(folder + "-" + name);
    p->setEnvironment("ZELNET_PORT_BASE", base);
    p->setEnvironment("ZELNET_PORT_COUNT", "6");
    p->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
    return p;
  };
  ProgramProcess program(folder);
  program.setEnvironment("ZELNET_PORT_BASE", base);
  program.setEnvironment("ZELNET_PORT_COUNT", "6");
  program.setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
  ASSERT_TRUE(program.start());
  ASSERT_TRUE(program.waitForOutput("Welcome to Dovrin Control!", kStartMs)) << program.output();
  auto qv410 = speaker("qv410");
  auto kr7 = speaker("kr7");
  ASSERT_TRUE(qv410->start({"QV410"}));
  ASSERT_TRUE(kr7->start({"KR7"}));
  // Both speakers are already started, so it does not matter which of the two is announced first.
  ASSERT_TRUE(program.waitForOutput("available: QV410 (type SPK, serial 123456789)", kStartMs)) << program.output();
  ASSERT_TRUE(program.waitForOutput("available: KR7 (type SPK, serial 444444444)", kStartMs)) << program.output();
  // Each speaker found is subscribed (its tree mirrored).
  EXPECT_TRUE(qv410->waitForOutput("attached to server", kStartMs)) << qv410->output();
  EXPECT_TRUE(kr7->waitForOutput("attached to server", kStartMs)) << kr7->output();

  // Killed, the speaker says no goodbye: three missed probe rounds of a
  // second each tell that it went.
  const std::string gone = announcedId(program.output(), "KR7");
  // With an empty id the text awaited below would name no server and could not match the console
  // line.
  ASSERT_FALSE(gone.empty());
  ASSERT_TRUE(kr7->signal(SIGKILL));
  int exitCode = -1;
  ASSERT_TRUE(kr7->wait(kStartMs, exitCode));
  // Three rounds of a second take about 3 seconds, so 6000 ms leaves twice that time.
  EXPECT_TRUE(program.waitForOutput("server " + gone + " unavailable: no answer to the last probes", 6000))
      << program.output();
  // The same name gives the same folder and ports, so this is the same speaker coming back in a
  // new process, and it must be announced again under the same serial.
  kr7 = speaker("kr7");
  ASSERT_TRUE(kr7->start({"KR7"}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  while (program.countInOutput("available: KR7 (type SPK") < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(program.countInOutput("available: KR7 (type SPK, serial 444444444)"), 2) << program.output();
  EXPECT_TRUE(kr7->waitForOutput("attached to server", kStartMs)) << kr7->output();
  // Speakers found and gone are information on the console, no warnings.
  EXPECT_EQ(program.countInOutput("### Warning: ZELNET:server"), 0) << program.output();

  // Quitting says goodbye to every speaker still listed.
  ASSERT_TRUE(program.signal(SIGTERM));
  ASSERT_TRUE(program.wait(kStartMs, exitCode));
  EXPECT_EQ(exitCode, 0) << program.output();
  // The goodbye is read from the speakers' own output, so both have to be running still when the
  // program quits.
  EXPECT_TRUE(qv410->waitForOutput("removed from server", 5000)) << qv410->output();
  EXPECT_TRUE(kr7->waitForOutput("removed from server", 5000)) << kr7->output();
}
