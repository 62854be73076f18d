// dovrin-control with a display, as a person picks speakers on the room
// canvas: a click on a placed speaker's card (quick, or with the pointer
// wandering a little while the button is down) selects and deselects it, the
// right button selects it and opens its menu, and a press that moves on
// drags the card instead. A second client of the same plindor reads the
// selection on the device (its identify light, "wink").

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "program/forms/formstyle.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/speakerlistview.h"
#include "tests/appshell/programprocess.h"
#include "tests/program/windowtesthelpers.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/xvfbserver.h"

namespace {

using namespace WindowTest;

const std::string kSerial = "KR-CARDCLICK";

/// The first window that is neither the main window nor titled (a menu).
bool findMenu(const ScreenGrabber& screen, const ScreenGrabber::Window& main, ScreenGrabber::Window& out) {
  for (const auto& w : screen.listWindows())
    if (w.id != main.id && w.title.empty()) return out = w, true;
  return false;
}

/// The speaker as the program shows it (its list row in the selected
/// colour) and as the device has it (its light, read by the second client).
class Selection {
 public:
  Selection(const ScreenGrabber& screen, const ScreenGrabber::Window& main, const OtherClient& other)
      : screen_(screen), row_(rowOn(main, 0)), other_(other) {}
  bool shown() const {
    uint32_t rgb = 0;
    // Left of the row's texts.
    return screen_.readPixel(row_.x - 56, row_.y, rgb) && rgb == rgbOf(FormStyle::kSelected);
  }
  double light() const { return other_.value(kSerial, "wink"); }
  /// Turns the test's loop until the program shows the speaker selected
  /// (or not) and the device's light says the same.
  bool reaches(bool on) const {
    return RunLoop::instance().runUntil([&] { return shown() == on && light() == (on ? 1.0 : 0.0); }, kStartMs);
  }

 private:
  const ScreenGrabber& screen_;
  Point row_;
  const OtherClient& other_;
};

}  // namespace

TEST(RoomClickWindow, AClickSelectsAPlacedSpeakerTheRightButtonOpensItsMenuAndAMovingPressDragsIt) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string folder = FileTestFolder::path() + "/room-click";
  const std::string base = std::to_string(freePortRange(23000, 800, 10));
  PlindorProcess speaker(folder + "-kr");
  usePorts(speaker, base);
  speaker.setEnvironment("PLINDOR_SERIAL", kSerial);
  ASSERT_TRUE(speaker.start({"KR7"}));
  ProgramProcess program(folder);
  ASSERT_TRUE(startShown(program, base, server.display())) << program.output();
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ScreenGrabber::Window main;
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(1), main)) << titles(screen) << program.output();
  OtherClient other(base);
  ASSERT_TRUE(other.waitSynchronized(kSerial));
  const Selection selection(screen, main, other);

  // The speaker placed in a new venue's room: its row dragged onto the
  // canvas, the join question answered yes.
  const Rect canvas{main.contentX + MainWindowView::kListWidth, main.contentY + MainWindowView::kHeadHeight,
                    main.contentX + main.contentWidth, main.contentY + main.contentHeight};
  ASSERT_TRUE(openNewVenue(screen, canvas.left + 40, canvas.top + 10, "clicks")) << titles(screen) << program.output();
  const Point row = rowOn(main, 0);
  ASSERT_TRUE(screen.drag(row.x, row.y, canvas.left + 100, canvas.top + 100));
  ScreenGrabber::Window question;
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& w : screen.listWindows())
      if (w.id != main.id && !w.title.empty()) return question = w, true;
    return false;
  })) << titles(screen);
  ASSERT_TRUE(screen.click(question.x + question.width / 2, question.y + 20));
  ASSERT_TRUE(screen.pressKey("Return"));
  Point card{-1, -1};
  ASSERT_TRUE(waitUntil([&] { return (card = cardPixelsIn(screen, canvas).at).x >= 0; })) << program.output();
  // This server runs no window manager: with the question gone the focus
  // is on none of the program's windows, which then deselects every
  // speaker, at a moment of its own on a busy machine. The main window
  // gets the focus back as a window manager would give it.
  ASSERT_TRUE(screen.focusWindow(main.id));
  ASSERT_TRUE(waitUntil([&] { return screen.hasFocus(main.id); })) << titles(screen);
  // Clear of the card's frame and texts' edges.
  const Point at{card.x + 12, card.y + 12};

  // The right button selects the speaker, whatever it was before (the
  // focus left with the question, and the program deselects every speaker
  // while its windows are left), and opens its menu: the button held until
  // the menu shows, as a person holds it. Escape closes the menu.
  ScreenGrabber::Window menu;
  ASSERT_TRUE(screen.pressButton(at.x, at.y, 3));
  (void)waitUntil([&] { return findMenu(screen, main, menu); }, 300);
  ASSERT_TRUE(screen.releaseButton(3));
  ASSERT_TRUE(waitUntil([&] { return findMenu(screen, main, menu); })) << titles(screen) << program.output();
  ASSERT_TRUE(screen.pressKey("Escape"));
  ASSERT_TRUE(waitUntil([&] { return !findMenu(screen, main, menu); })) << titles(screen);
  ASSERT_TRUE(selection.reaches(true)) << "the right button: " << selection.light();

  // Quick clicks deselect it, and select it again.
  ASSERT_TRUE(screen.click(at.x, at.y));
  ASSERT_TRUE(selection.reaches(false)) << "a click: " << selection.light() << program.output();
  ASSERT_TRUE(screen.click(at.x, at.y));
  ASSERT_TRUE(selection.reaches(true)) << "a click: " << selection.light();
  // A press whose pointer wanders within the drag threshold is a click.
  ASSERT_TRUE(screen.pressButton(at.x, at.y));
  ASSERT_TRUE(screen.moveTo(at.x + 2, at.y + 1));
  ASSERT_TRUE(screen.releaseButton());
  ASSERT_TRUE(selection.reaches(false)) << "a wandering click: " << selection.light();

  // A press that moves on drags the card to the right; the drag is no click
  // (the speaker stays deselected, so the click after it selects it).
  ASSERT_TRUE(screen.drag(at.x, at.y, at.x + 200, at.y));
  Point moved{-1, -1};
  ASSERT_TRUE(waitUntil([&] { return (moved = cardPixelsIn(screen, canvas).at).x > card.x + 100; }))
      << moved.x << " from " << card.x << "\n"
      << program.output();
  ASSERT_TRUE(screen.click(moved.x + 12, moved.y + 12));
  EXPECT_TRUE(selection.reaches(true)) << "the drag switched the selection: " << selection.light();

  int code = -1;
  ASSERT_TRUE(program.signal(SIGTERM));
  ASSERT_TRUE(program.wait(kStartMs, code));
  EXPECT_EQ(code, 0) << program.output();
}
