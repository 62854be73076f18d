// dovrin-control with a display: once a venue is open, the main window's
// "Group settings" button opens the group settings of the active room in a
// window of their own,
// whose switches a person's click changes on screen; a band of the group's
// EQ typed into its band table reaches every speaker of the room. Checks
// read window titles, sampled pixels and, through a second client, the
// devices.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gui/graphics/color.h"
#include "platform/gui/gtk/screengrabber.h"
#include "platform/gui/loop/runloop.h"
#include "program/forms/eqbandtable.h"
#include "program/forms/formstyle.h"
#include "program/forms/groupinspectorform.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/paramcontrolview.h"
#include "program/forms/speakerlistview.h"
#include "speakers/eq/eqbandkind.h"
#include "tests/appshell/programprocess.h"
#include "tests/program/windowtesthelpers.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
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

namespace {

/// The middle of the group settings' control of band (0-based) in column
/// on the screen.
Point bandCell(const ScreenGrabber::Window& group, int32_t band, int32_t column) {
  const Rect table = GroupInspectorForm::bandTableRect();
  const Rect cell = EqBandTable::cellRect(band, column);
  return Point{group.contentX + table.left + (cell.left + cell.right) / 2,
               group.contentY + table.top + (cell.top + cell.bottom) / 2};
}

std::string entryAt(const OtherClient& other, const std::string& serial, const char* path) {
  String text;
  if (IParameter* p = other.parameter(serial, path)) p->toString(text);
  return std::string(CString(text, TextEncoding::UTF8).str());
}

}  // namespace

// Two speakers, a KR7 and a QV, dragged into the venue's room join its
// group; in the group settings' band table a person steps band 2's type to
// a low shelf and types its frequency, gain and Q. A second client reads
// every device: each holds the band, the type as its own entry of that kind.
TEST(GroupInspectorWindow, ABandTypedInTheGroupsBandTableReachesEverySpeakerOfTheRoom) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string folder = FileTestFolder::path() + "/group-bands";
  std::filesystem::remove_all(folder);
  const std::string base = std::to_string(freePortRange(26400, 800, 10));
  const std::string serials[] = {"KR-BANDS", "QV-BANDS"};
  std::vector<std::unique_ptr<PlindorProcess>> plindors;
  for (const char* model : {"KR7", "QV470"}) {
    plindors.push_back(std::make_unique<PlindorProcess>(folder + "-" + model));
    usePorts(*plindors.back(), base);
    plindors.back()->setEnvironment("PLINDOR_SERIAL", model == std::string("KR7") ? serials[0] : serials[1]);
    ASSERT_TRUE(plindors.back()->start({model}));
  }
  ProgramProcess program(folder);
  ASSERT_TRUE(startShown(program, base, server.display())) << program.output();
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ScreenGrabber::Window main;
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(2), main)) << titles(screen) << program.output();
  OtherClient other(base);
  for (const std::string& serial : serials) ASSERT_TRUE(other.waitSynchronized(serial)) << serial;

  // A venue, and both speakers dragged into its room (each joins after the
  // question is answered).
  const int32_t canvasX = main.contentX + (MainWindowView::kListWidth + main.contentWidth) / 2;
  const int32_t canvasY = main.contentY + main.contentHeight / 2;
  ASSERT_TRUE(openNewVenue(screen, main.contentX + MainWindowView::kListWidth + 40,
                           main.contentY + MainWindowView::kHeadHeight + 10, "bands"))
      << titles(screen) << program.output();
  for (int32_t row = 0; row < 2; ++row) {
    const Point from = rowOn(main, row);
    ASSERT_TRUE(screen.drag(from.x, from.y, canvasX - 120 + row * 240, canvasY));
    ScreenGrabber::Window question;
    ASSERT_TRUE(waitUntil([&] {
      for (const auto& w : screen.listWindows())
        if (w.id != main.id) return question = w, true;
      return false;
    })) << titles(screen);
    ASSERT_TRUE(screen.click(question.x + question.width / 2, question.y + 20));
    ASSERT_TRUE(screen.pressKey("Return"));
    ASSERT_TRUE(waitUntil([&] { return screen.listWindows().size() == 1; })) << titles(screen);
  }

  // The group settings, from the head's "Group settings" button.
  const int32_t groupRight = main.contentWidth - 100 - 10;
  ASSERT_TRUE(screen.click(main.contentX + groupRight - 57, main.contentY + MainWindowView::kTabsTop / 2));
  ScreenGrabber::Window group;
  ASSERT_TRUE(waitForWindow(screen, "Group settings - ", group)) << titles(screen) << program.output();

  // Band 2: three presses on its type box's right half step "Bell" on to
  // "Low Shelf"; the numbers are typed (a click gives the box the keys,
  // Return asks for the value).
  const Point type = bandCell(group, 1, 1);
  for (int32_t step = 0; step < 3; ++step) ASSERT_TRUE(screen.click(type.x + 30, type.y));
  struct Typed {
    int32_t column;
    const char* title;
    const char* keys[3];
    const char* path;
    double value;
    double tolerance;
  };
  const Typed typed[] = {{2, "EQ band 2 frequency", {"1", "8", "0"}, "line/ch1/eq/eqfreq2", 180.0, 0.5},
                         {3, "EQ band 2 gain", {"4", "period", "5"}, "line/ch1/eq/eqgain2", 4.5, 0.02},
                         {4, "EQ band 2 Q", {"0", "period", "8"}, "line/ch1/eq/eqq2", -1.0, 0.02}};
  for (const Typed& t : typed) {
    const Point at = bandCell(group, 1, t.column);
    ASSERT_TRUE(screen.click(at.x, at.y));
    ASSERT_TRUE(screen.pressKey("Return"));
    ASSERT_TRUE(typeIntoEntry(screen, t.title, {t.keys[0], t.keys[1], t.keys[2]})) << titles(screen);
    ASSERT_TRUE(waitUntil([&] {
      return screen.findWindow("Group settings - ", group) && screen.listWindows().size() == 2;
    })) << titles(screen);
  }

  for (const std::string& serial : serials) {
    const bool typeArrived = RunLoop::instance().runUntil(
        [&] {
          return EqBandKind::ofText(String(entryAt(other, serial, "line/ch1/eq/eqtype2").c_str())) ==
                 EqBandKind::kLowShelf;
        },
        kStartMs);
    // What the room and the program showed, kept where the test ran (its
    // own folder goes with it).
    const std::string shot = "group-bands-" + serial + "-" + std::to_string(::getpid()) + "-main.png";
    if (!typeArrived) (void)screen.writePng(main.id, shot);
    EXPECT_TRUE(typeArrived) << serial << " " << entryAt(other, serial, "line/ch1/eq/eqtype2")
                             << "\nmain window: " << shot << "\n"
                             << program.output();
    for (const Typed& t : typed) {
      if (t.value < 0) continue;  // the Q reads by the band type's own formatter: compared below
      EXPECT_TRUE(RunLoop::instance().runUntil(
          [&] { return std::fabs(other.value(serial, t.path) - t.value) < t.tolerance; }, kStartMs))
          << serial << " " << t.path << " " << other.value(serial, t.path);
    }
  }
  // The Q typed last: both hold the group's one value.
  EXPECT_TRUE(RunLoop::instance().runUntil(
      [&] {
        return std::fabs(other.value(serials[0], "line/ch1/eq/eqq2") - other.value(serials[1], "line/ch1/eq/eqq2")) <
               0.02;
      },
      kStartMs))
      << other.value(serials[0], "line/ch1/eq/eqq2") << " " << other.value(serials[1], "line/ch1/eq/eqq2");
  EXPECT_TRUE(screen.writePng(group.id, folder + "/group-bands.png"));
  EXPECT_TRUE(writeWindowPngForReview(screen, group.id, "group-settings"));

  ASSERT_TRUE(program.signal(SIGTERM));
  int exitCode = -1;
  ASSERT_TRUE(program.wait(kStartMs, exitCode));
  EXPECT_EQ(exitCode, 0) << program.output();
}
