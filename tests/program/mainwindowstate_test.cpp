// dovrin-control with a display, and a real plindor: a speaker muted by
// another client shows the mute mark on its list row and, placed in the
// room, on its tile; unmuted, the marks go. The window resized to 1024 x
// 640 shows its buttons whole. A speaker dragged from the list shows its
// card beside the pointer until the drag ends. Checks read the windows' places and sizes
// and sample pixels of the screen.

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "program/forms/formstyle.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/speakerlistview.h"
#include "rooms/views/speakeritemview.h"
#include "rooms/views/speakerstatemarks.h"
#include "tests/appshell/programprocess.h"
#include "tests/program/windowtesthelpers.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/xvfbserver.h"

namespace {

using namespace WindowTest;

constexpr const char* kSerial = "KR-STATE";

/// Sets the mute of the speaker through client (true: muted); false when
/// the client does not list it. The client's record leaves at once, or
/// while the test's waits turn the loop; the program's screen shows
/// whether the device took it.
bool muteThrough(OtherClient& client, bool muted) {
  IParameter* mute = client.parameter(kSerial, "line/ch1/mute");
  if (!mute) return false;
  mute->setValue(Variant(int32_t{muted ? 1 : 0}), true);
  return client.value(kSerial, "line/ch1/mute") == (muted ? 1.0 : 0.0);
}

/// An X server of the test's own with a plindor of kSerial, then (start)
/// dovrin-control shown there, its main window found with the speaker's
/// row painted; the program is ended with the test.
class MainWindowState : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server.start(1280, 800));
    usePorts(kr, base);
    kr.setEnvironment("PLINDOR_SERIAL", kSerial);
    ASSERT_TRUE(kr.start({"KR7"}));
  }
  void TearDown() override {
    int exitCode = -1;
    if (program.signal(SIGTERM)) {
      EXPECT_TRUE(program.wait(kStartMs, exitCode));
    }
  }
  void start() {
    ASSERT_TRUE(startShown(program, base, server.display())) << program.output();
    screen = std::make_unique<ScreenGrabber>(server.display().c_str());
    ASSERT_TRUE(screen->isOpen());
    ASSERT_TRUE(waitForWindow(*screen, SpeakerListView::titleFor(1), main)) << titles(*screen) << program.output();
    rowTop = main.contentY + SpeakerListView::kHeadHeight;
    ASSERT_TRUE(waitUntil([&] {
      uint32_t p = 0;
      return screen->readPixel(main.contentX + 4, rowTop + SpeakerListView::kRowHeight / 2, p) &&
             p == rgbOf(SpeakerListView::kRowColor);
    }));
    // A venue to place the speaker in, from the start choice.
    ASSERT_TRUE(openNewVenue(*screen, main.contentX + MainWindowView::kListWidth + 40,
                             main.contentY + MainWindowView::kHeadHeight + 10, "stage"))
        << titles(*screen) << program.output();
  }

  XvfbServer server;
  const std::string folder =
      FileTestFolder::path() + "/window-state-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string base = std::to_string(freePortRange(24000, 800, 10));
  PlindorProcess kr{folder + "-kr"};
  ProgramProcess program{folder};
  std::unique_ptr<ScreenGrabber> screen;
  ScreenGrabber::Window main;
  int32_t rowTop = 0;  // of the speaker's row, on the screen
};

}  // namespace

TEST_F(MainWindowState, ASpeakerMutedByAnotherClientShowsTheMuteMarkOnItsRowAndTile) {
  OtherClient other(base);
  ASSERT_TRUE(other.waitSynchronized(kSerial));
  ASSERT_TRUE(muteThrough(other, false));
  start();
  if (HasFatalFailure()) return;
  ScreenGrabber& screen = *this->screen;

  const uint32_t mute = rgbOf(SpeakerStateMarks::kMuteColor);
  auto markPixels = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    std::vector<uint32_t> area;
    return screen.readArea(x, y, width, height, area) ? countPixels(area, mute) : -1;
  };
  auto rowMarks = [&] {
    return markPixels(main.contentX, rowTop, MainWindowView::kListWidth, SpeakerListView::kRowHeight);
  };
  const int32_t canvasX = main.contentX + MainWindowView::kListWidth,
                canvasY = main.contentY + MainWindowView::kHeadHeight;
  auto canvasMarks = [&] { return markPixels(canvasX, canvasY, main.contentWidth - MainWindowView::kListWidth, 300); };
  EXPECT_EQ(rowMarks(), 0);

  ASSERT_TRUE(muteThrough(other, true));
  EXPECT_TRUE(waitUntil([&] { return rowMarks() > 40; })) << rowMarks();

  // Placed in the room (the join question answered yes), its tile shows
  // the mark too.
  ASSERT_TRUE(screen.drag(main.contentX + 60, rowTop + SpeakerListView::kRowHeight / 2, canvasX + 100, canvasY + 100));
  ScreenGrabber::Window question;
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& w : screen.listWindows())
      if (w.id != main.id) return question = w, true;
    return false;
  })) << titles(screen)
      << program.output();
  EXPECT_TRUE(screen.click(question.x + question.width / 2, question.y + 20));
  EXPECT_TRUE(screen.pressKey("Return"));
  // Joining resets the speaker before it takes the group's settings, and
  // the reset unmutes it: once the device says so, the other client mutes
  // it again.
  EXPECT_TRUE(RunLoop::instance().runUntil([&] { return other.value(kSerial, "line/ch1/mute") == 0.0; }, kStartMs))
      << other.value(kSerial, "line/ch1/mute");
  ASSERT_TRUE(muteThrough(other, true));
  EXPECT_TRUE(waitUntil([&] { return canvasMarks() > 40 && rowMarks() > 40; }))
      << canvasMarks() << " " << rowMarks() << " " << program.output();
  EXPECT_TRUE(screen.writePng(main.id, folder + "/main-muted.png"));

  // Unmuted by the other client: both marks go.
  ASSERT_TRUE(muteThrough(other, false));
  EXPECT_TRUE(waitUntil([&] { return rowMarks() == 0 && canvasMarks() == 0; })) << rowMarks() << " " << canvasMarks();
}

TEST_F(MainWindowState, ResizedTo1024x640TheButtonsAtItsEdgesShowWhole) {
  start();
  if (HasFatalFailure()) return;
  ScreenGrabber& screen = *this->screen;
  // It opens at its first size, under the menu bar.
  EXPECT_EQ(main.contentWidth, MainWindowView::kWidth);
  EXPECT_EQ(main.contentHeight, MainWindowView::kHeight);

  ASSERT_TRUE(screen.resizeWindow(main.id, 1024, 640));
  ASSERT_TRUE(waitUntil([&] {
    return screen.findWindow(SpeakerListView::titleFor(1), main) && main.width == 1024 && main.height == 640 &&
           main.hasContentArea && main.contentY + main.contentHeight == main.y + 640;
  })) << main.width
      << "x" << main.height << " " << main.contentWidth << "x" << main.contentHeight;
  EXPECT_EQ(main.contentX, main.x);
  EXPECT_EQ(main.contentWidth, 1024);

  // The buttons nearest the edges show whole (the headless layout test
  // checks every button's rectangle at this size): the head's last one
  // ends inside the window's right edge, the row's "Inspect" button and
  // the venue strip's "New venue" inside the list's column, the strip at
  // the window's foot. Each sampled just inside its right edge, and where
  // known, just outside.
  const int32_t right = main.contentX + main.contentWidth;
  const int32_t list = main.contentX + MainWindowView::listWidthFor(main.contentWidth);
  const int32_t venuesTop = main.contentY + main.contentHeight - MainWindowView::venuesHeightFor(main.contentHeight);
  const struct {
    const char* what;
    int32_t x, y;
    uint32_t color;
  } samples[] = {{"the head's last button", right - 12, main.contentY + 8, FormStyle::kButton},
                 {"the head beside it", right - 4, main.contentY + 8, FormStyle::kControl},
                 {"the row's button", list - 13, rowTop + 10, FormStyle::kButton},
                 {"the row beside it", list - 4, rowTop + 10, SpeakerListView::kRowColor},
                 {"the strip's button", list - 13, venuesTop + 6, FormStyle::kButton}};
  for (const auto& sample : samples) {
    uint32_t pixel = 0;
    EXPECT_TRUE(waitUntil([&] { return screen.readPixel(sample.x, sample.y, pixel) && pixel == rgbOf(sample.color); }))
        << sample.what << ": " << std::hex << pixel;
  }
  uint32_t foot = 0;
  EXPECT_TRUE(screen.readPixel(main.contentX + 4, main.contentY + main.contentHeight - 2, foot));
  EXPECT_TRUE(screen.writePng(main.id, folder + "/main-1024x640.png"));
}

TEST_F(MainWindowState, ADraggedSpeakersCardFollowsThePointer) {
  start();
  if (HasFatalFailure()) return;
  ScreenGrabber& screen = *this->screen;

  // The card's pixels in the area beside the pointer at (x, y), where the
  // icon shows: nothing else there has the card's colour.
  auto cardBeside = [&](int32_t x, int32_t y) {
    return cardPixelsIn(screen, Rect{x, y, x + SpeakerItemView::kWidth + 40, y + SpeakerItemView::kHeight + 40}).count;
  };
  const int32_t x1 = main.contentX + 200, y1 = rowTop + 200;  // over the list, below its row
  const int32_t x2 = main.contentX + 400, y2 = rowTop + 260;
  EXPECT_EQ(cardBeside(x1, y1), 0);
  ASSERT_TRUE(screen.pressButton(main.contentX + 60, rowTop + SpeakerListView::kRowHeight / 2));
  ASSERT_TRUE(screen.moveTo(x1, y1));
  EXPECT_TRUE(waitUntil([&] { return cardBeside(x1, y1) > 1500; })) << cardBeside(x1, y1) << " " << program.output();
  EXPECT_TRUE(screen.writePng(0, folder + "/dragging.png"));
  ASSERT_TRUE(screen.moveTo(x2, y2));
  EXPECT_TRUE(waitUntil([&] { return cardBeside(x2, y2) > 1500 && cardBeside(x1, y1) == 0; }))
      << cardBeside(x2, y2) << " " << cardBeside(x1, y1);
  // Released over the list, which takes no speaker: the card goes.
  ASSERT_TRUE(screen.releaseButton());
  EXPECT_TRUE(waitUntil([&] { return cardBeside(x2, y2) == 0; })) << cardBeside(x2, y2);
}
