// A second dovrin-control on a display shows that one already runs in an
// alert; a signal while that alert waits for its answer ends the second
// program at once, as it ends a running one. The leaving program opens no
// main window of its own.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/gui/gtk/screengrabber.h"
#include "tests/appshell/programprocess.h"
#include "tests/program/windowtesthelpers.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/freeports.h"
#include "tests/support/xvfbserver.h"

using namespace WindowTest;

TEST(SecondInstance, ASignalWhileItsAlertWaitsEndsTheSecondProgram) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string home = FileTestFolder::path() + "/second-instance";
  const std::string base = std::to_string(freePortRange(23000, 800, 10));
  ProgramProcess first(home);
  ASSERT_TRUE(startShown(first, base, server.display())) << first.output();

  ProgramProcess second(home);  // the same home: the same lock
  usePorts(second, base);
  useDisplay(second, server.display());
  ASSERT_TRUE(second.start());
  ASSERT_TRUE(second.waitForOutput("is already running", kStartMs)) << second.output();
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  // The alert is on screen and waits: the program has not ended by itself.
  ASSERT_TRUE(waitUntil([&] { return screen.listWindows().size() == 2; })) << titles(screen);
  int code = -1;
  EXPECT_FALSE(second.wait(500, code));
  EXPECT_EQ(screen.listWindows().size(), 2u) << "the leaving program opened its main window: " << titles(screen);

  ASSERT_TRUE(second.signal(SIGTERM));
  ASSERT_TRUE(second.wait(10000, code)) << "the alert kept the program after the signal";
  EXPECT_EQ(code, 0);
  // The first one runs on, untouched.
  EXPECT_FALSE(first.wait(200, code));
  ASSERT_TRUE(first.signal(SIGTERM));
  EXPECT_TRUE(first.wait(kStartMs, code));
  EXPECT_EQ(code, 0);
}
