// dovrin-control with a display, as a person organises venues and rooms: at
// start the room area offers the start choice, whose "New venue" asks the
// name (Cancel makes none and writes no file); the open venue's counts in
// the strip follow a speaker dragged in and out; the head's tabs add,
// switch, rename and close rooms; after quit and a new start, Return opens
// the newest venue, whose renamed room kept its name. Escape cancels each
// name entry and a room's close question, which a room holding a speaker
// asks; Escape and Ctrl+W close the tool windows. Checks read sampled pixels
// of the screen and the files the program keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "program/forms/firmwareform.h"
#include "program/forms/formstyle.h"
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

/// Where the main window's parts lie on the screen.
struct Layout {
  ScreenGrabber::Window main;
  Rect onScreen(const Rect& r) const {
    return Rect{main.contentX + r.left, main.contentY + r.top, main.contentX + r.right, main.contentY + r.bottom};
  }
  /// The tab of room index while count rooms are open (as MainWindowView lays them out).
  Rect tab(int32_t index, int32_t count) const {
    const int32_t width = std::max(
        std::min(MainWindowView::kTabWidth, (main.contentWidth - MainWindowView::kListWidth - 16) / count), 24);
    const int32_t left = MainWindowView::kListWidth + 8 + index * width;
    return onScreen(Rect{left, MainWindowView::kTabsTop, left + width - 4, MainWindowView::kHeadHeight - 4});
  }
  Rect tabClose(int32_t index, int32_t count) const {
    const Rect t = tab(index, count);
    return Rect{t.right - 20, t.top + 4, t.right - 4, t.bottom - 4};
  }
  Rect newRoom() const {
    return onScreen(Rect{main.contentWidth - 100, 6, main.contentWidth - 10, MainWindowView::kTabsTop - 6});
  }
  Rect groupSettings() const {
    return onScreen(Rect{main.contentWidth - 224, 6, main.contentWidth - 110, MainWindowView::kTabsTop - 6});
  }
  Rect wifiSetup() const {
    return onScreen(Rect{main.contentWidth - 324, 6, main.contentWidth - 234, MainWindowView::kTabsTop - 6});
  }
  Rect title() const {
    return onScreen(Rect{MainWindowView::kListWidth + 12, 4, MainWindowView::kListWidth + 200, 32});
  }
  Point startTitle() const {
    return Point{main.contentX + MainWindowView::kListWidth + 40, main.contentY + MainWindowView::kHeadHeight + 10};
  }
  Point canvasMiddle() const {
    return Point{main.contentX + (MainWindowView::kListWidth + main.contentWidth) / 2,
                 main.contentY + main.contentHeight / 2};
  }
  int32_t venuesTop() const { return main.contentY + main.contentHeight - MainWindowView::kVenuesHeight; }
  Point newVenue() const { return Point{main.contentX + MainWindowView::kListWidth - 55, venuesTop() + 14}; }
  Rect venueRow(int32_t row) const {
    const int32_t top = venuesTop() + VenuePanelView::kHeadHeight + 2 + row * VenuePanelView::kRowHeight;
    return Rect{main.contentX + 4, top, main.contentX + MainWindowView::kListWidth - 4,
                top + VenuePanelView::kRowHeight - 2};
  }
};

Point middle(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

/// Whether the pixel near r's top left corner (clear of any text) is rgb.
bool cornerIs(const ScreenGrabber& screen, const Rect& r, uint32_t rgb) {
  uint32_t at = 0;
  return screen.readPixel(r.left + 3, r.top + 3, at) && at == rgb;
}

bool quit(const ScreenGrabber& screen, const Layout& at, ProgramProcess& program) {
  if (!screen.click(at.main.contentX + 4, at.main.contentY + 4) || !screen.pressKey("q", {"Control_L"})) return false;
  int exitCode = -1;
  if (program.wait(kStartMs, exitCode)) return exitCode == 0;
  (void)program.signal(SIGTERM);
  (void)program.wait(kStartMs, exitCode);
  return false;
}

/// A window other than those of ids once one shows, in out.
bool waitForOtherWindow(const ScreenGrabber& screen, const std::vector<unsigned long>& ids,
                        ScreenGrabber::Window& out) {
  return waitUntil([&] {
    for (const auto& w : screen.listWindows())
      if (std::find(ids.begin(), ids.end(), w.id) == ids.end()) return out = w, true;
    return false;
  });
}

/// Opens the tool window titled title (a click at p), then closes it by
/// Ctrl+W (or Escape) typed into it; true once it has gone.
bool openAndCloseByKey(const ScreenGrabber& screen, Point p, const std::string& title, bool ctrlW) {
  ScreenGrabber::Window window;
  if (!screen.click(p.x, p.y) || !waitForWindow(screen, title, window)) return false;
  if (!screen.click(window.contentX + 4, window.contentY + 4)) return false;
  if (!(ctrlW ? screen.pressKey("w", {"Control_L"}) : screen.pressKey("Escape"))) return false;
  return waitUntil([&] { return !screen.findWindow(title, window); });
}

}  // namespace

TEST(VenueWindow, NamesVenuesCountsADragOutAndKeepsRenamedRoomsAcrossARestart) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string folder = FileTestFolder::path() + "/venues";
  std::filesystem::remove_all(folder);  // what a run before this one in the process stored
  const std::string base = std::to_string(freePortRange(23000, 800, 10));
  PlindorProcess qv(folder + "-qv");
  usePorts(qv, base);
  qv.setEnvironment("PLINDOR_SERIAL", "QV-VENUES");
  ASSERT_TRUE(qv.start({"QV470"}));
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());

  const uint32_t head = rgbOf(FormStyle::kControl), canvas = rgbOf(MainWindowView::kCanvasColor),
                 active = rgbOf(MainWindowView::kActiveTabColor), inactive = rgbOf(FormStyle::kBack);
  std::vector<uint32_t> keptTab, keptTitle;
  {
    ProgramProcess program(folder);
    ASSERT_TRUE(startShown(program, base, server.display())) << program.output();
    Layout at;
    ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(1), at.main)) << titles(screen) << program.output();
    auto canvasShows = [&] {
      uint32_t rgb = 0;
      const Point p = at.canvasMiddle();
      return screen.readPixel(p.x, p.y, rgb) && rgb == canvas;
    };
    EXPECT_FALSE(canvasShows()) << "no room shows before a venue is open";

    // "New venue" of the start choice (the only choice), canceled: no venue, no file.
    ASSERT_TRUE(screen.click(at.startTitle().x, at.startTitle().y));
    ASSERT_TRUE(screen.pressKey("Return"));
    ASSERT_TRUE(answerTextEntry(screen, "New Venue", "nothing", true)) << titles(screen) << program.output();
    EXPECT_TRUE(waitUntil([&] { return screen.listWindows().size() == 1; })) << titles(screen);
    EXPECT_FALSE(canvasShows());
    EXPECT_EQ(countVenueFiles(folder), 0);

    // Named, it opens with one room; a second room is added by the head.
    ASSERT_TRUE(screen.pressKey("Return"));
    ASSERT_TRUE(answerTextEntry(screen, "New Venue", "old")) << titles(screen) << program.output();
    ASSERT_TRUE(waitUntil(canvasShows)) << program.output();
    EXPECT_EQ(countVenueFiles(folder), 1);
    ASSERT_TRUE(screen.click(middle(at.newRoom()).x, middle(at.newRoom()).y));
    ASSERT_TRUE(answerTextEntry(screen, "New Room", "second")) << titles(screen);
    EXPECT_TRUE(waitUntil([&] { return cornerIs(screen, at.tab(1, 2), active); }));

    // Another venue from the strip: one room again.
    ASSERT_TRUE(screen.click(at.newVenue().x, at.newVenue().y));
    ASSERT_TRUE(answerTextEntry(screen, "New Venue", "hall")) << titles(screen);
    EXPECT_TRUE(waitUntil([&] { return cornerIs(screen, at.tab(1, 2), head); }));

    // A speaker dragged in and out: the open venue's row ("hall" sorts first) follows each within a second.
    const Rect row = at.venueRow(0);
    const std::vector<uint32_t> empty = areaOf(screen, row);
    const int32_t rowMiddle = SpeakerListView::kHeadHeight + SpeakerListView::kRowHeight / 2;
    const Point drop = at.canvasMiddle();
    ASSERT_TRUE(screen.drag(at.main.contentX + 60, at.main.contentY + rowMiddle, drop.x, drop.y));
    ScreenGrabber::Window question;
    ASSERT_TRUE(waitUntil([&] {
      for (const auto& w : screen.listWindows())
        if (w.id != at.main.id) return question = w, true;
      return false;
    })) << titles(screen);
    EXPECT_TRUE(screen.click(question.x + question.width / 2, question.y + 20));
    EXPECT_TRUE(screen.pressKey("Return"));
    EXPECT_TRUE(waitUntil([&] { return areaOf(screen, row) != empty; })) << "the drag in counts";
    // The card, wherever the canvas put it.
    const Rect canvasArea = at.onScreen(
        Rect{MainWindowView::kListWidth, MainWindowView::kHeadHeight, at.main.contentWidth, at.main.contentHeight});
    Point card{-1, -1};
    ASSERT_TRUE(waitUntil([&] {
      const CardPixels seen = cardPixelsIn(screen, canvasArea, 200);  // a pixel inside, off its corner
      card = seen.at;
      return seen.count > 1000;
    })) << program.output();
    const std::vector<uint32_t> placed = areaOf(screen, row);
    ASSERT_TRUE(screen.drag(card.x, card.y, at.main.contentX + 200, at.main.contentY + 300));
    EXPECT_TRUE(waitUntil([&] { return areaOf(screen, row) != placed; })) << "the drag out counts";
    EXPECT_TRUE(waitUntil([&] { return areaOf(screen, row) == empty; }));

    // Two rooms: the head switches between them, renames one and closes the other.
    ASSERT_TRUE(screen.click(middle(at.newRoom()).x, middle(at.newRoom()).y));
    ASSERT_TRUE(answerTextEntry(screen, "New Room", "two")) << titles(screen);
    ASSERT_TRUE(waitUntil([&] { return cornerIs(screen, at.tab(1, 2), active); }));
    ASSERT_TRUE(screen.click(middle(at.tab(0, 2)).x, middle(at.tab(0, 2)).y));
    EXPECT_TRUE(
        waitUntil([&] { return cornerIs(screen, at.tab(0, 2), active) && cornerIs(screen, at.tab(1, 2), inactive); }));
    ASSERT_TRUE(screen.click(middle(at.tab(0, 2)).x, middle(at.tab(0, 2)).y));
    ASSERT_TRUE(answerTextEntry(screen, "Rename Room", "front")) << titles(screen);
    ASSERT_TRUE(screen.click(middle(at.tabClose(1, 2)).x, middle(at.tabClose(1, 2)).y));
    EXPECT_TRUE(waitUntil([&] { return cornerIs(screen, at.tab(1, 2), head); })) << "the second room is closed";
    EXPECT_TRUE(screen.writePng(at.main.id, folder + "/rooms.png"));
    keptTab = areaOf(screen, at.tab(0, 1));
    keptTitle = areaOf(screen, at.title());
    EXPECT_TRUE(quit(screen, at, program)) << program.output();
    EXPECT_TRUE(countVenueFiles(folder, "front") > 0);
  }
  {
    // The next start: Return opens the newest venue, "hall", its room named "front".
    ProgramProcess program(folder);
    ASSERT_TRUE(startShown(program, base, server.display())) << program.output();
    Layout at;
    ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(1), at.main)) << titles(screen) << program.output();
    ASSERT_TRUE(screen.click(at.startTitle().x, at.startTitle().y));
    ASSERT_TRUE(screen.pressKey("Return"));
    EXPECT_TRUE(waitUntil([&] {
      return areaOf(screen, at.title()) == keptTitle && areaOf(screen, at.tab(0, 1)) == keptTab;
    })) << program.output();
    EXPECT_TRUE(screen.writePng(at.main.id, folder + "/reopened.png"));
    EXPECT_TRUE(quit(screen, at, program)) << program.output();
  }
}

TEST(VenueWindow, EscapeCancelsEntriesAndRoomClosingAndCtrlWClosesToolWindows) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string folder = FileTestFolder::path() + "/venue-keys";
  std::filesystem::remove_all(folder);  // what a run before this one in the process stored
  const std::string base = std::to_string(freePortRange(25600, 800, 10));
  PlindorProcess kr(folder + "-kr");
  usePorts(kr, base);
  kr.setEnvironment("PLINDOR_SERIAL", "KR-KEYS");
  ASSERT_TRUE(kr.start({"KR7"}));
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ProgramProcess program(folder);
  ASSERT_TRUE(startShown(program, base, server.display())) << program.output();
  Layout at;
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(1), at.main)) << titles(screen) << program.output();
  const uint32_t head = rgbOf(FormStyle::kControl), active = rgbOf(MainWindowView::kActiveTabColor);

  // The tool windows: the inspector's firmware page by Ctrl+W, the inspector by Escape.
  const Point inspect = rowOn(at.main, 0, true);
  ASSERT_TRUE(screen.click(inspect.x, inspect.y));
  ScreenGrabber::Window inspector;
  ASSERT_TRUE(waitForWindow(screen, "Inspector - ", inspector)) << titles(screen);
  const Rect firmware = InspectorForm::firmwareButtonRect();
  const Point firmwareAt{inspector.contentX + (firmware.left + firmware.right) / 2,
                         inspector.contentY + (firmware.top + firmware.bottom) / 2};
  // The button is live once the speaker's tree says it can be updated.
  EXPECT_TRUE(waitUntil([&] {
    ScreenGrabber::Window page;
    return screen.click(firmwareAt.x, firmwareAt.y) &&
           waitUntil([&] { return screen.findWindow("Firmware - ", page); }, 500);
  })) << titles(screen);
  ScreenGrabber::Window page;
  ASSERT_TRUE(waitForWindow(screen, "Firmware - ", page)) << titles(screen);
  ASSERT_TRUE(screen.click(page.contentX + 4, page.contentY + 4));
  ASSERT_TRUE(screen.pressKey("w", {"Control_L"}));
  EXPECT_TRUE(waitUntil([&] { return !screen.findWindow("Firmware - ", page); })) << titles(screen);
  ASSERT_TRUE(screen.click(inspector.contentX + 4, inspector.contentY + InspectorForm::kHeight - 4));
  ASSERT_TRUE(screen.pressKey("Escape"));
  EXPECT_TRUE(waitUntil([&] { return !screen.findWindow("Inspector - ", inspector); })) << titles(screen);

  // A venue; Escape (or Ctrl+W) in each name entry makes and renames nothing.
  ASSERT_TRUE(openNewVenue(screen, at.startTitle().x, at.startTitle().y, "stage")) << titles(screen);
  ASSERT_TRUE(screen.click(middle(at.newRoom()).x, middle(at.newRoom()).y));
  EXPECT_TRUE(escapeTextEntry(screen, "New Room", "escaped")) << titles(screen);
  ASSERT_TRUE(screen.click(middle(at.tab(0, 1)).x, middle(at.tab(0, 1)).y));
  EXPECT_TRUE(escapeTextEntry(screen, "Rename Room", "escaped")) << titles(screen);
  ASSERT_TRUE(screen.click(at.newVenue().x, at.newVenue().y));
  EXPECT_TRUE(escapeTextEntry(screen, "New Venue", "escaped", true)) << titles(screen);
  // The next room is the second: the third tab's place stays empty.
  ASSERT_TRUE(screen.click(middle(at.newRoom()).x, middle(at.newRoom()).y));
  ASSERT_TRUE(answerTextEntry(screen, "New Room", "second")) << titles(screen);
  ASSERT_TRUE(waitUntil([&] { return cornerIs(screen, at.tab(1, 2), active); }));
  EXPECT_TRUE(cornerIs(screen, at.tab(2, 3), head)) << "a canceled entry added a room";

  // The speaker joins the second room (its group's question answered Yes).
  const Point drop = at.canvasMiddle();
  ASSERT_TRUE(screen.drag(rowOn(at.main, 0).x, rowOn(at.main, 0).y, drop.x, drop.y));
  ScreenGrabber::Window question;
  ASSERT_TRUE(waitForOtherWindow(screen, {at.main.id}, question)) << titles(screen);
  ASSERT_TRUE(screen.click(question.x + question.width / 2, question.y + 20));
  ASSERT_TRUE(screen.pressKey("Return"));
  ASSERT_TRUE(waitUntil([&] {
    return cardPixelsIn(screen, at.onScreen(Rect{MainWindowView::kListWidth, MainWindowView::kHeadHeight,
                                                 at.main.contentWidth, at.main.contentHeight}))
               .count > 1000;
  })) << program.output();

  // Its tab's "x" asks; Escape and then No keep it: the same "x" asks again each time.
  for (const bool byEscape : {true, false}) {
    ASSERT_TRUE(screen.click(middle(at.tabClose(1, 2)).x, middle(at.tabClose(1, 2)).y));
    ASSERT_TRUE(waitForOtherWindow(screen, {at.main.id}, question)) << titles(screen) << byEscape;
    ASSERT_TRUE(screen.click(question.x + question.width / 2, question.y + 20));
    // No: Tab from Yes, which has the keys, to No.
    ASSERT_TRUE(byEscape ? screen.pressKey("Escape") : (screen.pressKey("Tab") && screen.pressKey("space")));
    ASSERT_TRUE(waitUntil([&] { return screen.listWindows().size() == 1; })) << titles(screen);
    EXPECT_TRUE(cornerIs(screen, at.tab(1, 2), active)) << byEscape;
  }
  // The group settings by Ctrl+W, the Wi-Fi setup by Escape.
  EXPECT_TRUE(openAndCloseByKey(screen, middle(at.groupSettings()), "Group settings", true)) << titles(screen);
  EXPECT_TRUE(openAndCloseByKey(screen, middle(at.wifiSetup()), "Wi-Fi setup", false)) << titles(screen);

  EXPECT_TRUE(quit(screen, at, program)) << program.output();
  EXPECT_EQ(countVenueFiles(folder), 1);
  EXPECT_EQ(countVenueFiles(folder, "escaped"), 0);
  EXPECT_EQ(countVenueFiles(folder, "KR-KEYS"), 1) << "the room kept its speaker";
}
