// dovrin-control with a display: on an X server of the test's own, the main
// window lists the speakers that two plindors simulate, and a person's click
// on a row's "Inspect" button opens that speaker's inspector, whose EQ view
// follows a band that another client changes; a row dragged into the room
// canvas beside the list places that speaker in the room, and a drag inside
// the canvas moves it (once the start choice made a venue, named in a text
// entry); a new venue empties the room and the stored venue,
// opened from the list under the speakers, has the speaker back; a
// speaker that goes leaves the list. The
// application's menu bar runs above the views; the window tells where they
// lie; Ctrl+Q typed in it quits. Checks read the windows' titles, sampled
// pixels of the screen and the venue the program saves.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "program/forms/inspectorform.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/speakerlistview.h"
#include "program/forms/venuepanelview.h"
#include "tests/appshell/programprocess.h"
#include "tests/program/windowtesthelpers.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/xvfbserver.h"

namespace {

using namespace WindowTest;

}  // namespace

TEST(MainWindow, ListsTwoSimulatedSpeakersAndShowsTheInspectorOfTheOneClickedFollowingAnotherClient) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));  // the main window is wider than 1024
  const std::string folder = FileTestFolder::path() + "/window";
  std::filesystem::remove_all(folder);  // what a run before this one in the process stored
  const std::string base = std::to_string(freePortRange(23000, 800, 10));
  PlindorProcess qv(folder + "-qv");
  PlindorProcess kr(folder + "-kr");
  usePorts(qv, base);
  usePorts(kr, base);
  qv.setEnvironment("PLINDOR_SERIAL", "QV-WINDOW");
  kr.setEnvironment("PLINDOR_SERIAL", "KR-WINDOW");
  ASSERT_TRUE(qv.start({"QV470"}));
  ASSERT_TRUE(kr.start({"KR7"}));

  ProgramProcess program(folder);
  ASSERT_TRUE(startShown(program, base, server.display())) << program.output();

  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ScreenGrabber::Window main;
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(2), main)) << titles(screen) << program.output();

  // Two rows in the row colour, the space below them in the background's;
  // the view fills the window from its top left corner.
  const int32_t rowMiddle = SpeakerListView::kHeadHeight + SpeakerListView::kRowHeight / 2;
  const uint32_t row = rgbOf(SpeakerListView::kRowColor), back = rgbOf(SpeakerListView::kBackColor);
  uint32_t row1 = 0, row2 = 0, below = 0;
  const bool painted = waitUntil([&] {
    return screen.readPixel(main.contentX + 4, main.contentY + rowMiddle, row1) &&
           screen.readPixel(main.contentX + 4, main.contentY + rowMiddle + SpeakerListView::kRowHeight, row2) &&
           screen.readPixel(main.contentX + 4, main.contentY + rowMiddle + 2 * SpeakerListView::kRowHeight, below) &&
           row1 == row && row2 == row && below == back;
  });
  EXPECT_TRUE(painted) << std::hex << row1 << " " << row2 << " " << below;
  // The application's menu bar runs across the top, above the views.
  EXPECT_GT(main.contentY, main.y);
  EXPECT_EQ(main.contentWidth, main.width);
  EXPECT_TRUE(screen.writePng(main.id, folder + "/main.png"));

  // The room area offers the start choice first: with no venue stored "New
  // venue" is highlighted, and Return asks the new venue's name.
  ASSERT_TRUE(openNewVenue(screen, main.contentX + MainWindowView::kListWidth + 40,
                           main.contentY + MainWindowView::kHeadHeight + 10, "stage"))
      << titles(screen) << program.output();

  // The first row dragged into the room canvas: the speaker's card (light
  // grey on the canvas) shows there, and the venue kept at exit names it.
  const int32_t canvasX = main.contentX + MainWindowView::kListWidth,
                canvasY = main.contentY + MainWindowView::kHeadHeight;
  const int32_t canvasWidth = main.contentWidth - MainWindowView::kListWidth, canvasHeight = 300;
  // By the card's own colour: a change of it cannot leave the checks of
  // "no card here" counting pixels of a colour nothing draws.
  auto cardPixels = [&](int32_t left, int32_t width) {
    return cardPixelsIn(screen, Rect{canvasX + left, canvasY, canvasX + left + width, canvasY + canvasHeight}).count;
  };
  EXPECT_EQ(cardPixels(0, canvasWidth), 0);
  ASSERT_TRUE(screen.drag(main.contentX + 60, main.contentY + rowMiddle, canvasX + 100, canvasY + 100));
  // Joining the room's group asks first: the person says yes (Return).
  ScreenGrabber::Window question;
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& w : screen.listWindows())
      if (w.id != main.id && w.title.find("Inspector") == std::string::npos) return question = w, true;
    return false;
  })) << titles(screen)
      << program.output();
  EXPECT_TRUE(screen.click(question.x + question.width / 2, question.y + 20));
  EXPECT_TRUE(screen.pressKey("Return"));
  EXPECT_TRUE(waitUntil([&] { return cardPixels(0, canvasWidth / 2) > 1000; }))
      << cardPixels(0, canvasWidth / 2) << " " << program.output();
  EXPECT_TRUE(screen.writePng(main.id, folder + "/main-room.png"));
  // Inside the canvas the card moves to the right half.
  ASSERT_TRUE(screen.drag(canvasX + 110, canvasY + 110, canvasX + 360, canvasY + 110));
  EXPECT_TRUE(waitUntil([&] {
    return cardPixels(0, canvasWidth / 2) == 0 && cardPixels(canvasWidth / 2, canvasWidth / 2) > 1000;
  })) << cardPixels(0, canvasWidth / 2)
      << " " << cardPixels(canvasWidth / 2, canvasWidth / 2);

  // "New venue" under the list: the room of the new venue is empty. The
  // venue left behind is listed; a click on its row brings the speaker back.
  const int32_t venuesTop = main.contentY + main.contentHeight - MainWindowView::kVenuesHeight;
  ASSERT_TRUE(
      screen.click(main.contentX + MainWindowView::kListWidth - 55, venuesTop + VenuePanelView::kHeadHeight / 2));
  ASSERT_TRUE(answerTextEntry(screen, "New Venue", "other")) << titles(screen) << program.output();
  EXPECT_TRUE(waitUntil([&] { return cardPixels(0, canvasWidth) == 0; })) << cardPixels(0, canvasWidth);
  EXPECT_EQ(screen.listWindows().size(), 1u) << "no second speaker list over the main window: " << titles(screen);
  // Two stored venues: the one left behind and the new one (whose room is
  // empty), listed in the order of their file names. A click on the row of
  // the one that names the speaker opens it.
  ScreenGrabber::Window again;
  auto asked = [&] {
    for (const auto& w : screen.listWindows())
      if (w.id != main.id) return again = w, true;
    return false;
  };
  ASSERT_EQ(countVenueFiles(folder), 2);
  const int32_t stored = venueRowHolding(folder, {"QV-WINDOW", "KR-WINDOW"});
  ASSERT_GE(stored, 0) << "the venue left behind names the speaker it placed";
  ASSERT_TRUE(screen.click(main.contentX + 60, venuesTop + VenuePanelView::kHeadHeight + 2 +
                                                   stored * VenuePanelView::kRowHeight +
                                                   VenuePanelView::kRowHeight / 2));
  // The speaker joins the room's group again: when asked, the person says yes.
  ASSERT_TRUE(waitUntil([&] { return cardPixels(0, canvasWidth) > 1000 || asked(); }))
      << titles(screen) << program.output();
  if (asked()) {
    EXPECT_TRUE(screen.click(again.x + again.width / 2, again.y + 20));
    EXPECT_TRUE(screen.pressKey("Return"));
  }
  EXPECT_TRUE(waitUntil([&] { return cardPixels(0, canvasWidth) > 1000; }))
      << cardPixels(0, canvasWidth) << " " << titles(screen) << program.output();
  EXPECT_TRUE(screen.writePng(main.id, folder + "/main-reopened.png"));

  // The second row's "Inspect" button, clicked as a person would.
  const Point inspect = rowOn(main, 1, true);
  ASSERT_TRUE(screen.click(inspect.x, inspect.y));
  ScreenGrabber::Window inspector;
  ASSERT_TRUE(waitForWindow(screen, "Inspector - ", inspector)) << titles(screen);
  // Rows are in the order the speakers registered: the title names one of ours.
  EXPECT_TRUE(inspector.title.find("QV-WINDOW") != std::string::npos ||
              inspector.title.find("KR-WINDOW") != std::string::npos)
      << inspector.title;
  EXPECT_TRUE(screen.writePng(inspector.id, folder + "/inspector.png"));

  // Another client raises the first band of the inspected speaker's EQ: the
  // curve on screen moves (the pixels of the EQ view change).
  const std::string serial = inspector.title.find("QV-WINDOW") != std::string::npos ? "QV-WINDOW" : "KR-WINDOW";
  OtherClient other(base);
  ASSERT_TRUE(other.waitSynchronized(serial));
  const Rect eq = InspectorForm::eqRect();
  std::vector<uint32_t> before, after;
  ASSERT_TRUE(screen.readArea(inspector.contentX + eq.left, inspector.contentY + eq.top, eq.getWidth(), eq.getHeight(),
                              before));
  for (const auto& [path, value] : {std::pair{"line/ch1/eq/eqallon", 1.0}, std::pair{"line/ch1/eq/eqbandon1", 1.0},
                                    std::pair{"line/ch1/eq/eqgain1", 12.0}}) {
    IParameter* parameter = other.parameter(serial, path);
    ASSERT_NE(parameter, nullptr) << path;
    parameter->setValue(Variant(value), true);
  }
  const bool moved = RunLoop::instance().runUntil(
      [&] {
        return screen.readArea(inspector.contentX + eq.left, inspector.contentY + eq.top, eq.getWidth(), eq.getHeight(),
                               after) &&
               after != before;
      },
      kStartMs);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(screen.writePng(inspector.id, folder + "/inspector-eq.png"));

  // A speaker that goes leaves the list, even the one whose inspector is
  // open: one row is left, the second row's place shows the background.
  ASSERT_TRUE((inspector.title.find("QV") != std::string::npos ? qv : kr).signal(SIGTERM));
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(1), main)) << titles(screen) << program.output();
  EXPECT_TRUE(waitUntil([&] {
    return screen.readPixel(main.contentX + 4, main.contentY + rowMiddle + SpeakerListView::kRowHeight, row2) &&
           row2 == back;
  })) << std::hex
      << row2;

  // The inspector of the speaker that went stays safe to use: its controls
  // and its EQ view take clicks and drags that reach no one.
  const Rect mute = InspectorForm::rectOf("line/ch1/mute"), volume = InspectorForm::rectOf("line/ch1/volume");
  const int32_t x = inspector.contentX, y = inspector.contentY;
  EXPECT_TRUE(screen.click(x + mute.left + 5, y + mute.top + 5));
  EXPECT_TRUE(screen.drag(x + volume.left + 5, y + volume.top + 5, x + volume.left + 50, y + volume.top + 5));
  EXPECT_TRUE(screen.drag(x + eq.left + 100, y + eq.top + 100, x + eq.left + 200, y + eq.top + 50));

  // Ctrl+Q typed in the program's window (whichever of its windows is on
  // top there) is the command table's File|Quit: the program ends as after
  // the menu's Quit.
  ASSERT_TRUE(screen.click(main.contentX + 4, main.contentY + 4));
  ASSERT_TRUE(screen.pressKey("q", {"Control_L"}));
  int exitCode = -1;
  const bool quit = program.wait(kStartMs, exitCode);
  EXPECT_TRUE(quit) << "Ctrl+Q did not end the program";
  if (!quit) {
    ASSERT_TRUE(program.signal(SIGTERM));
    ASSERT_TRUE(program.wait(kStartMs, exitCode));
  }
  EXPECT_EQ(exitCode, 0) << program.output();
  // The venue kept on the way out has the speaker placed.
  EXPECT_TRUE(countVenueFiles(folder, "QV-WINDOW") + countVenueFiles(folder, "KR-WINDOW") > 0);
}
