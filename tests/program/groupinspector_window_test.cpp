// dovrin-control with a display: once a venue is open, the main window's
// "Group settings" button opens the group settings of the active room in a
// window of their own,
// whose switches a person's click changes on screen. Checks read window
// titles and sampled pixels.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/gui/graphics/color.h"
#include "platform/gui/gtk/screengrabber.h"
#include "program/forms/formstyle.h"
#include "program/forms/groupinspectorform.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/paramcontrolview.h"
#include "program/forms/speakerlistview.h"
#include "tests/appshell/programprocess.h"
#include "tests/program/windowtesthelpers.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/freeports.h"
#include "tests/support/xvfbserver.h"

using namespace WindowTest;

TEST(GroupInspectorWindow, OpensFromTheMainWindowAndItsSwitchChangesOnScreen) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string folder = FileTestFolder::path() + "/group-window";
  std::filesystem::remove_all(folder);  // what a run before this one in the process stored
  const std::string base = std::to_string(freePortRange(24000, 800, 10));
  ProgramProcess program(folder);
  ASSERT_TRUE(startShown(program, base, server.display())) << program.output();

  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ScreenGrabber::Window main;
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(0), main)) << titles(screen) << program.output();

  // A venue is opened first: the start choice's "New venue", named.
  ASSERT_TRUE(
      screen.click(main.contentX + MainWindowView::kListWidth + 40, main.contentY + MainWindowView::kHeadHeight + 10));
  ASSERT_TRUE(screen.pressKey("Return"));
  ASSERT_TRUE(answerTextEntry(screen, "New Venue", "band")) << titles(screen) << program.output();

  // The head's buttons from the right, on its first line: "New room" (90
  // wide, 10 from the edge), then "Group settings" (114 wide, 10 to its left).
  const int32_t groupRight = main.contentWidth - 100 - 10;
  const int32_t buttonX = main.contentX + groupRight - 57, buttonY = main.contentY + MainWindowView::kTabsTop / 2;
  uint32_t button = 0;
  ASSERT_TRUE(waitUntil([&] {
    return screen.readPixel(main.contentX + groupRight - 3, main.contentY + 8, button) &&
           button == rgbOf(FormStyle::kButton);
  })) << std::hex
      << button;
  ASSERT_TRUE(screen.click(buttonX, buttonY));
  ScreenGrabber::Window group;
  ASSERT_TRUE(waitUntil([&] { return screen.findWindow("Group settings - ", group); }))
      << titles(screen) << program.output();

  // The "Mute" switch (the fourth row) reads "Off" in the button colour;
  // a click turns it on, in the switched-on colour.
  const Rect mute = GroupInspectorForm::rowRect(3);
  const int32_t switchX = group.contentX + mute.left + ParamControlView::kTitleWidth + 4;
  const int32_t switchY = group.contentY + mute.top + 5;
  uint32_t pixel = 0;
  EXPECT_TRUE(waitUntil([&] {
    return screen.readPixel(switchX, switchY, pixel) && pixel == rgbOf(FormStyle::kButton);
  })) << std::hex
      << pixel;
  ASSERT_TRUE(screen.click(switchX + 20, group.contentY + mute.top + mute.getHeight() / 2));
  EXPECT_TRUE(waitUntil([&] { return screen.readPixel(switchX, switchY, pixel) && pixel == rgbOf(FormStyle::kOn); }))
      << std::hex << pixel;
  EXPECT_TRUE(screen.writePng(group.id, folder + "/group-settings.png"));

  // The button again closes the window.
  ASSERT_TRUE(screen.click(buttonX, buttonY));
  EXPECT_TRUE(waitUntil([&] { return !screen.findWindow("Group settings - ", group); })) << titles(screen);

  ASSERT_TRUE(program.signal(SIGTERM));
  int exitCode = -1;
  ASSERT_TRUE(program.wait(kStartMs, exitCode));
  EXPECT_EQ(exitCode, 0) << program.output();
}
