// A second dovrin-control on a display, while the first runs there, ends at
// once with 0 and says on its console that one already runs: it shows no
// window (neither an alert to answer nor a main window of its own) and the
// first runs on.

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

TEST(SecondInstance, WithADisplayItLeavesAtOnceSayingSoAndShowsNoWindow) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string home = FileTestFolder::path() + "/second-instance";
  const std::string base = std::to_string(freePortRange(23000, 800, 10));
  ProgramProcess first(home);
  ASSERT_TRUE(startShown(first, base, server.display())) << first.output();
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ASSERT_TRUE(waitUntil([&] { return screen.listWindows().size() == 1; })) << titles(screen);

  ProgramProcess second(home);  // the same home: the same lock
  usePorts(second, base);
  useDisplay(second, server.display());
  ASSERT_TRUE(second.start());
  int code = -1;
  ASSERT_TRUE(second.wait(kStartMs, code)) << "the second start waits: " << titles(screen);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(second.countInOutput("An instance of Dovrin Control is already running."), 1) << second.output();
  EXPECT_EQ(second.countInOutput("Showing the main window"), 1) << "the first's line alone (one output per home)";
  EXPECT_EQ(screen.listWindows().size(), 1u) << titles(screen);

  // The first one runs on, untouched.
  EXPECT_FALSE(first.wait(200, code));
  ASSERT_TRUE(first.signal(SIGTERM));
  EXPECT_TRUE(first.wait(kStartMs, code));
  EXPECT_EQ(code, 0);
}
