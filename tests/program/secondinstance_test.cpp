// A second dovrin-control on a display shows that one already runs in an
// alert; a signal while that alert waits for its answer ends the second
// program at once, as it ends a running one.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "platform/gui/gtk/screengrabber.h"
#include "tests/appshell/programprocess.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/freeports.h"
#include "tests/support/xvfbserver.h"

namespace {

constexpr int kStartMs = 30000;  // the sanitizers and a loaded machine slow the start

void onDisplay(ProgramProcess& program, const XvfbServer& server, const std::string& base) {
  program.setEnvironment("ZELNET_PORT_BASE", base);
  program.setEnvironment("ZELNET_PORT_COUNT", "2");
  program.setEnvironment("ZELNET_CLIENT_PORT_COUNT", "2");
  program.setEnvironment("DISPLAY", server.display());
  program.setEnvironment("GDK_BACKEND", "x11");
  program.setEnvironment("GSK_RENDERER", "cairo");
  program.setEnvironment("GTK_A11Y", "none");
}

}  // namespace

TEST(SecondInstance, ASignalWhileItsAlertWaitsEndsTheSecondProgram) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string home = FileTestFolder::path() + "/second-instance";
  const std::string base = std::to_string(freePortRange(23000, 800, 4));
  ProgramProcess first(home);
  onDisplay(first, server, base);
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(first.waitForOutput("Showing the main window", kStartMs)) << first.output();

  ProgramProcess second(home);  // the same home: the same lock
  onDisplay(second, server, base);
  ASSERT_TRUE(second.start());
  ASSERT_TRUE(second.waitForOutput("is already running", kStartMs)) << second.output();
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  // The alert is on screen and waits: the program has not ended by itself.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  while (screen.listWindows().size() < 2 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(screen.listWindows().size(), 2u);
  int code = -1;
  EXPECT_FALSE(second.wait(300, code));

  ASSERT_TRUE(second.signal(SIGTERM));
  ASSERT_TRUE(second.wait(10000, code)) << "the alert kept the program after the signal";
  EXPECT_EQ(code, 0);
  // The first one runs on, untouched.
  EXPECT_FALSE(first.wait(200, code));
  ASSERT_TRUE(first.signal(SIGTERM));
  EXPECT_TRUE(first.wait(kStartMs, code));
  EXPECT_EQ(code, 0);
}
