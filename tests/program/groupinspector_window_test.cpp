// dovrin-control with a display: the main window's "Group settings" button
// opens the group settings of the active room in a window of their own,
// whose switches a person's click changes on screen. Checks read window
// titles and sampled pixels.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include "platform/gui/graphics/color.h"
#include "platform/gui/gtk/screengrabber.h"
#include "program/forms/formstyle.h"
#include "program/forms/groupinspectorform.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/paramcontrolview.h"
#include "program/forms/speakerlistview.h"
#include "tests/appshell/programprocess.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/freeports.h"
#include "tests/support/xvfbserver.h"

namespace {

constexpr int kStartMs = 30000;  // the sanitizers and a loaded machine slow the start

bool waitUntil(const std::function<bool()>& done, int waitMs = kStartMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

uint32_t rgbOf(uint32_t color) { return Color::red(color) << 16 | Color::green(color) << 8 | Color::blue(color); }

std::string titles(const ScreenGrabber& screen) {
  std::string all;
  for (const auto& w : screen.listWindows()) all += "\"" + w.title + "\" ";
  return all;
}

}  // namespace

TEST(GroupInspectorWindow, OpensFromTheMainWindowAndItsSwitchChangesOnScreen) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string folder = FileTestFolder::path() + "/group-window";
  const std::string base = std::to_string(freePortRange(24000, 800, 10));
  ProgramProcess program(folder);
  program.setEnvironment("ZELNET_PORT_BASE", base);
  program.setEnvironment("ZELNET_PORT_COUNT", "6");
  program.setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
  program.setEnvironment("DISPLAY", server.display());
  program.setEnvironment("GDK_BACKEND", "x11");
  program.setEnvironment("GSK_RENDERER", "cairo");
  program.setEnvironment("GTK_A11Y", "none");
  ASSERT_TRUE(program.start());
  ASSERT_TRUE(program.waitForOutput("Showing the main window on display " + server.display(), kStartMs))
      << program.output();

  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ScreenGrabber::Window main;
  ASSERT_TRUE(waitUntil([&] { return screen.findWindow(SpeakerListView::titleFor(0), main); }))
      << titles(screen) << program.output();

  // The head's buttons from the right: "New room" (90 wide, 10 from the
  // edge), then "Group settings" (114 wide, 10 to its left).
  const int32_t groupRight = main.width - 100 - 10;
  const int32_t buttonX = main.x + groupRight - 57, buttonY = main.y + MainWindowView::kHeadHeight / 2;
  uint32_t button = 0;
  ASSERT_TRUE(waitUntil([&] {
    return screen.readPixel(main.x + groupRight - 3, main.y + 8, button) && button == rgbOf(FormStyle::kButton);
  })) << std::hex
      << button;
  ASSERT_TRUE(screen.click(buttonX, buttonY));
  ScreenGrabber::Window group;
  ASSERT_TRUE(waitUntil([&] { return screen.findWindow("Group settings - ", group); }))
      << titles(screen) << program.output();

  // The "Mute" switch (the fourth row) reads "Off" in the button colour;
  // a click turns it on, in the switched-on colour.
  const Rect mute = GroupInspectorForm::rowRect(3);
  const int32_t switchX = group.x + mute.left + ParamControlView::kTitleWidth + 4;
  const int32_t switchY = group.y + mute.top + 5;
  uint32_t pixel = 0;
  EXPECT_TRUE(waitUntil([&] {
    return screen.readPixel(switchX, switchY, pixel) && pixel == rgbOf(FormStyle::kButton);
  })) << std::hex
      << pixel;
  ASSERT_TRUE(screen.click(switchX + 20, group.y + mute.top + mute.getHeight() / 2));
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
