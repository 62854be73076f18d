// dovrin-control's menus and dialogs on an X server of the test's own:
// Ctrl+, opens the Options dialog on the key command page, whose editor
// lists the commands with their keys, and its OK closes it; the first
// right-click on a speaker's row, not selected before, and on its tile in
// the room opens the speaker's menu whole and inside the screen; F1 shows
// the help page installed beside the program, or says where it is.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gui/gtk/screengrabber.h"
#include "platform/gui/services/keycommandeditorview.h"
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

/// Ends program with SIGTERM; true when it left with 0.
bool endProgram(ProgramProcess& program) {
  int code = -1;
  return program.signal(SIGTERM) && program.wait(kStartMs, code) && code == 0;
}

/// Right-clicks at (x, y) as a person does (the button held a moment, then
/// let go) and checks that a menu opens there and stays, whole and inside
/// the screen of width x height.
void expectWholeMenuOn(const ScreenGrabber& screen, const ScreenGrabber::Window& main, ProgramProcess& program,
                       int32_t x, int32_t y, int32_t screenWidth, int32_t screenHeight) {
  const size_t before = screen.listWindows().size();
  ASSERT_TRUE(screen.pressButton(x, y, 3));
  (void)waitUntil([&] { return screen.listWindows().size() > before; }, 300);
  ASSERT_TRUE(screen.releaseButton(3));
  ScreenGrabber::Window menu;
  auto findMenu = [&] {
    for (const auto& w : screen.listWindows())
      if (w.id != main.id && w.title.empty()) {
        menu = w;
        return true;
      }
    return false;
  };
  ASSERT_TRUE(waitUntil(findMenu)) << titles(screen) << program.output();
  int code = -1;
  EXPECT_FALSE(program.wait(500, code));
  ASSERT_TRUE(findMenu()) << "the menu closed again";
  EXPECT_TRUE(menu.x >= 0 && menu.y >= 0 && menu.x + menu.width <= screenWidth && menu.y + menu.height <= screenHeight)
      << menu.x << "," << menu.y << " " << menu.width << "x" << menu.height;
  // Whole: below the last entry's text the menu's own white shows before
  // its edge (a menu cut short ends inside its last entry). Judged once the
  // menu is painted: on a busy machine it maps before its entries show.
  int32_t lastText = -1, lastWhite = -1;
  auto measure = [&] {
    std::vector<uint32_t> area;
    lastText = lastWhite = -1;
    if (!screen.readArea(menu.x, menu.y, menu.width, menu.height, area)) return false;
    for (int32_t row = 0; row < menu.height; ++row)
      for (int32_t column = 16; column < menu.width - 16; ++column) {  // clear of the rounded corners
        const uint32_t p = area[static_cast<size_t>(row * menu.width + column)] & 0xFFFFFF;
        if (p != 0 && (p >> 16) < 0xC0 && ((p >> 8) & 0xFF) < 0xC0 && (p & 0xFF) < 0xC0) lastText = row;
        if (p == 0xFFFFFF) lastWhite = row;
      }
    return lastText > 0 && lastWhite - lastText >= 6;
  };
  EXPECT_TRUE(waitUntil(measure)) << "the last entry is cut off: text to " << lastText << ", white to " << lastWhite;
  // Escape closes it.
  ASSERT_TRUE(screen.pressKey("Escape"));
  EXPECT_TRUE(waitUntil([&] { return !findMenu(); }));
}

}  // namespace

TEST(MenusWindow, CtrlCommaOpensTheOptionsOnTheKeyEditorAndOKClosesThem) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string base = std::to_string(freePortRange(23000, 800, 10));
  ProgramProcess program(FileTestFolder::path() + "/options-window");
  ASSERT_TRUE(startShown(program, base, server.display())) << program.output();
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ScreenGrabber::Window main;
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(0), main)) << titles(screen) << program.output();

  ASSERT_TRUE(screen.click(main.contentX + 4, main.contentY + 4));
  ASSERT_TRUE(screen.pressKey("comma", {"Control_L"}));
  ScreenGrabber::Window options;
  ASSERT_TRUE(waitUntil([&] { return screen.findWindow("Options", options); })) << titles(screen) << program.output();
  // The page shows the key editor (its head in its own grey): a click on
  // its first command marks that command.
  const uint32_t head = 0xE9E9EB, selected = 0xB8D8F0;  // as the screen reads the editor's colours
  std::vector<uint32_t> area;
  int32_t left = -1, top = -1;
  ASSERT_TRUE(waitUntil([&] {
    if (!screen.readArea(options.x, options.y, options.width, options.height, area)) return false;
    for (size_t i = 0; i < area.size() && left < 0; ++i)
      if ((area[i] & 0xFFFFFF) == head) {
        left = options.x + static_cast<int32_t>(i) % options.width;
        top = options.y + static_cast<int32_t>(i) / options.width;
      }
    return left >= 0;
  })) << "no key editor on the page";
  EXPECT_EQ(countPixels(area, selected), 0);
  ASSERT_TRUE(
      screen.click(left + 40, top + KeyCommandEditorView::kHeadHeight + KeyCommandEditorView::kRowHeight * 3 / 2));
  EXPECT_TRUE(waitUntil([&] {
    return screen.readArea(options.x, options.y, options.width, options.height, area) &&
           countPixels(area, selected) > 100;
  })) << "the command clicked is not marked";

  // OK, the last button at the bottom right, closes the dialog; the program runs on.
  ASSERT_TRUE(screen.click(options.x + options.width - 30, options.y + options.height - 24));
  EXPECT_TRUE(waitUntil([&] { return !screen.findWindow("Options", options); })) << titles(screen);
  int code = -1;
  EXPECT_FALSE(program.wait(100, code));
  EXPECT_TRUE(endProgram(program)) << program.output();
}

// A desktop without a program for web pages (the program's data folders
// hold none): F1's alert names the help page, which lies beside the
// program; Escape closes the alert.
TEST(MenusWindow, F1WithoutAViewerSaysWhereTheHelpPageIs) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string folder = FileTestFolder::path() + "/help-window";
  const std::string base = std::to_string(freePortRange(23000, 800, 10));
  std::filesystem::create_directories(folder + "/no-programs");
  ProgramProcess program(folder);
  program.setEnvironment("XDG_DATA_DIRS", folder + "/no-programs");
  ASSERT_TRUE(startShown(program, base, server.display())) << program.output();
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ScreenGrabber::Window main;
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(0), main)) << titles(screen) << program.output();

  ASSERT_TRUE(screen.click(main.contentX + 4, main.contentY + 4));
  ASSERT_TRUE(screen.pressKey("F1"));
  ScreenGrabber::Window alert;
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& w : screen.listWindows())
      if (w.id != main.id) return alert = w, true;
    return false;
  })) << titles(screen)
      << program.output();
  const std::string said = "It is the file\n";
  ASSERT_TRUE(waitUntil([&] { return program.output().find(said) != std::string::npos; })) << program.output();
  const std::string output = program.output();
  const size_t from = output.find(said) + said.size();
  const std::string path = output.substr(from, output.find('\n', from) - from);
  EXPECT_EQ(std::filesystem::path(path).filename(), "dovrin-control-help.html") << output;
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  ASSERT_TRUE(screen.click(alert.x + alert.width / 2, alert.y + 20));
  ASSERT_TRUE(screen.pressKey("Escape"));
  EXPECT_TRUE(waitUntil([&] { return screen.listWindows().size() == 1; })) << titles(screen);
  EXPECT_TRUE(endProgram(program)) << program.output();
}

// A desktop whose program for web pages is the test's own: F1 hands it the
// help page beside the program, and no alert shows.
TEST(MenusWindow, F1ShowsTheHelpPageWithTheDesktopsViewer) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string folder = FileTestFolder::path() + "/help-viewer";
  std::filesystem::remove_all(folder);
  const std::string base = std::to_string(freePortRange(23000, 800, 10));
  const std::string programs = folder + "/programs/applications", opened = folder + "/opened";
  std::filesystem::create_directories(programs);
  std::ofstream(folder + "/viewer.sh") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened << ".part'\nmv '" << opened
                                       << ".part' '" << opened << "'\n";
  std::filesystem::permissions(folder + "/viewer.sh", std::filesystem::perms::owner_all);
  std::ofstream(programs + "/test-help-viewer.desktop")
      << "[Desktop Entry]\nType=Application\nName=Help Viewer\nExec=" << folder
      << "/viewer.sh %u\nMimeType=text/html;\n";
  // The default, where the desktop's settings are read before any program list.
  std::filesystem::create_directories(folder + "/settings");
  for (const std::string& list : {programs + "/mimeapps.list", folder + "/settings/mimeapps.list"})
    std::ofstream(list) << "[Default Applications]\ntext/html=test-help-viewer.desktop\n";
  ProgramProcess program(folder);
  // The viewer first, then the system's type database (and its programs,
  // which the list above puts after the test's own).
  program.setEnvironment("XDG_DATA_DIRS", folder + "/programs:/usr/local/share:/usr/share");
  program.setEnvironment("XDG_CONFIG_DIRS", folder + "/settings");
  ASSERT_TRUE(startShown(program, base, server.display())) << program.output();
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ScreenGrabber::Window main;
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(0), main)) << titles(screen) << program.output();

  ASSERT_TRUE(screen.click(main.contentX + 4, main.contentY + 4));
  ASSERT_TRUE(screen.pressKey("F1"));
  ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(opened); })) << program.output();
  std::ifstream in(opened);
  // The page as the viewer is given it: its path, or its file URL.
  std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (page.rfind("file://", 0) == 0) page.erase(0, 7);
  EXPECT_EQ(std::filesystem::path(page).filename(), "dovrin-control-help.html") << page;
  EXPECT_TRUE(std::filesystem::is_regular_file(page)) << page;
  EXPECT_EQ(screen.listWindows().size(), 1u) << titles(screen);
  EXPECT_EQ(program.output().find("It is the file"), std::string::npos) << program.output();
  EXPECT_TRUE(endProgram(program)) << program.output();
}

TEST(MenusWindow, TheFirstRightClickOnAnUnselectedRowOrATileOpensItsWholeMenuInsideTheScreen) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));
  const std::string folder = FileTestFolder::path() + "/context-menu";
  const std::string base = std::to_string(freePortRange(23000, 800, 10));
  PlindorProcess speaker(folder + "-kr");
  usePorts(speaker, base);
  speaker.setEnvironment("PLINDOR_SERIAL", "KR-MENU");
  ASSERT_TRUE(speaker.start({"KR7"}));
  ProgramProcess program(folder);
  ASSERT_TRUE(startShown(program, base, server.display())) << program.output();
  ScreenGrabber screen(server.display().c_str());
  ASSERT_TRUE(screen.isOpen());
  ScreenGrabber::Window main;
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(1), main)) << titles(screen) << program.output();

  // The row, never clicked before.
  const Point row = rowOn(main, 0);
  expectWholeMenuOn(screen, main, program, row.x, row.y, 1280, 800);

  // The speaker's tile in the room: a venue opened from the start choice,
  // the row dragged onto its canvas, the join question answered yes
  // (Return), then the tile right-clicked.
  ASSERT_TRUE(openNewVenue(screen, main.contentX + MainWindowView::kListWidth + 40,
                           main.contentY + MainWindowView::kHeadHeight + 10, "stage"))
      << titles(screen) << program.output();
  const int32_t canvasX = main.contentX + MainWindowView::kListWidth,
                canvasY = main.contentY + MainWindowView::kHeadHeight;
  ASSERT_TRUE(screen.drag(row.x, row.y, canvasX + 100, canvasY + 100));
  ScreenGrabber::Window question;
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& w : screen.listWindows())
      if (w.id != main.id && !w.title.empty()) return question = w, true;
    return false;
  })) << titles(screen);
  EXPECT_TRUE(screen.click(question.x + question.width / 2, question.y + 20));
  EXPECT_TRUE(screen.pressKey("Return"));
  Point tile{-1, -1};
  ASSERT_TRUE(waitUntil([&] {
    const Point first = cardPixelsIn(screen, Rect{canvasX, canvasY, canvasX + 400, canvasY + 300}).at;
    if (first.x < 0) return false;
    tile = Point{first.x + 12, first.y + 12};
    return true;
  })) << "no tile in the room: "
      << program.output();
  // This server runs no window manager: with the question gone the focus
  // is on none of the program's windows. The main window gets it back as a
  // window manager would give it, before the tile is right-clicked.
  ASSERT_TRUE(screen.focusWindow(main.id));
  ASSERT_TRUE(waitUntil([&] { return screen.hasFocus(main.id); })) << titles(screen);
  expectWholeMenuOn(screen, main, program, tile.x, tile.y, 1280, 800);
  EXPECT_TRUE(endProgram(program)) << program.output();
}
