// The screen grabber on an X server of its own (Xvfb, started here): a
// window that closes between being listed and being read is an answer of
// "not there", never the end of the process that reads.

#include "platform/gui/gtk/screengrabber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/xvfbserver.h"

// clang-format off
// After gtest: Xlib's macros (None, Bool) would rename gtest's own names.
#include <X11/Xlib.h>
// clang-format on

TEST(ScreenGrabber, AWindowThatClosedIsNotThereAndItsErrorsDoNotEndTheProcess) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start());
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());

  // Another program's window, with a title and no content area told.
  Display* other = XOpenDisplay(server.display().c_str());
  ASSERT_NE(other, nullptr);
  const ::Window window =
      XCreateSimpleWindow(other, DefaultRootWindow(other), 10, 20, 120, 80, 0, 0, WhitePixel(other, 0));
  XStoreName(other, window, "Closing soon");
  XMapWindow(other, window);
  XSync(other, False);
  ScreenGrabber::Window found;
  ASSERT_TRUE(screen.findWindow("Closing soon", found));
  EXPECT_EQ(found.id, window);
  EXPECT_FALSE(found.hasContentArea);
  EXPECT_EQ(found.contentX, found.x);
  EXPECT_EQ(found.contentY, found.y);
  EXPECT_EQ(found.contentWidth, 120);
  EXPECT_EQ(found.contentHeight, 80);
  const std::string png = ::testing::TempDir() + "/closing.png";
  EXPECT_TRUE(screen.writePng(found.id, png));

  // Gone: reading it answers false (Xlib's default answer to the error
  // would have ended this process), and the grabber still works.
  XDestroyWindow(other, window);
  XSync(other, False);
  EXPECT_FALSE(screen.writePng(found.id, png));
  EXPECT_FALSE(screen.findWindow("Closing soon", found));
  std::vector<uint32_t> area;
  EXPECT_TRUE(screen.readArea(0, 0, 16, 16, area));
  EXPECT_EQ(area.size(), 256u);
  XCloseDisplay(other);
}
