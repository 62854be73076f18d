#pragma once
// What the window tests share: waiting for the screen, reading its pixels,
// the environment that puts dovrin-control on the test's X server and its
// own ports, and a second client of the same speakers inside the test.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/gtk/screengrabber.h"
#include "platform/gui/loop/runloop.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "platform/zelnet/settings.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/speakerlistview.h"
#include "rooms/views/speakeritemview.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/appshell/programprocess.h"
#include "tests/speakers/speakertesting.h"

namespace WindowTest {

// Generous: the sanitizers and a loaded machine slow the start. Alone the
// program shows its window some 3 s after it starts; with twelve window
// tests side by side on a machine busy with builds, up to 30 s.
constexpr int kStartMs = 120000;

/// Polls done every 50 ms until it answers true or waitMs pass. Between
/// polls the test's own run loop turns: a client of the test's own
/// (OtherClient) keeps answering its devices, which drop a client that
/// stays silent for a few seconds, and hears what they send meanwhile.
inline bool waitUntil(const std::function<bool()>& done, int waitMs = kStartMs) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(waitMs);
  while (true) {
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    (void)RunLoop::instance().runUntil([] { return false; }, std::min<int64_t>(50, left));
  }
}

/// The venue files below folder, each as its file name and content, in
/// the order of their names (the order the venue list shows them in).
inline std::vector<std::pair<std::string, std::string>> readVenueFiles(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".venue") continue;
    std::ifstream in(it->path(), std::ios::binary);
    files.emplace_back(it->path().filename().string(),
                       std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

/// The venue files below folder whose content holds text (every one for
/// an empty text).
inline int countVenueFiles(const std::string& folder, const std::string& text = std::string()) {
  int count = 0;
  for (const auto& file : readVenueFiles(folder))
    if (file.second.find(text) != std::string::npos) ++count;
  return count;
}

/// The row of the venue list that shows the first venue file below folder
/// whose content holds one of texts, or -1.
inline int32_t venueRowHolding(const std::string& folder, const std::vector<std::string>& texts) {
  const auto files = readVenueFiles(folder);
  for (size_t row = 0; row < files.size(); ++row)
    for (const std::string& text : texts)
      if (files[row].second.find(text) != std::string::npos) return static_cast<int32_t>(row);
  return -1;
}

/// Answers the text entry titled title that the program shows: text
/// (lower-case letters and spaces) typed, then Return (OK) or, with cancel,
/// its Cancel button (Tab from the field, then Space). False when no such
/// window shows or a key cannot be sent.
inline bool answerTextEntry(const ScreenGrabber& screen, const std::string& title, const std::string& text,
                            bool cancel = false) {
  ScreenGrabber::Window entry;
  if (!waitUntil([&] { return screen.findWindow(title, entry); })) return false;
  // The field has the focus when the entry shows; a press on the title line
  // brings the window's keys here, once the window has the keyboard (on a
  // busy machine it shows first).
  if (!screen.click(entry.x + entry.width / 2, entry.y + 8) || !waitUntil([&] { return screen.hasFocus(entry.id); }))
    return false;
  for (const char c : text) {
    const std::string key = c == ' ' ? std::string("space") : std::string(1, c);
    if (!screen.pressKey(key.c_str())) return false;
  }
  if (cancel) return screen.pressKey("Tab") && screen.pressKey("space");
  return screen.pressKey("Return");
}

/// Types text (lower-case letters) into the text entry titled title, then
/// Escape (or Ctrl+W with closeByW); true once the entry has gone.
inline bool escapeTextEntry(const ScreenGrabber& screen, const std::string& title, const std::string& text,
                            bool closeByW = false) {
  ScreenGrabber::Window entry;
  if (!waitUntil([&] { return screen.findWindow(title, entry); }) ||
      !screen.click(entry.x + entry.width / 2, entry.y + 8) || !waitUntil([&] { return screen.hasFocus(entry.id); }))
    return false;
  for (const char c : text)
    if (!screen.pressKey(std::string(1, c).c_str())) return false;
  if (!(closeByW ? screen.pressKey("w", {"Control_L"}) : screen.pressKey("Escape"))) return false;
  return waitUntil([&] { return !screen.findWindow(title, entry); });
}

/// Types keys (keysym names: "6", "period", "minus") into the text entry
/// that opened as a window titled title: a click on its top gives it the
/// keyboard, Ctrl+A takes what it proposes, the keys replace it and Return
/// confirms. False when it did not open.
inline bool typeIntoEntry(const ScreenGrabber& screen, const std::string& title,
                          std::initializer_list<const char*> keys) {
  ScreenGrabber::Window entry;
  if (!waitUntil([&] { return screen.findWindow(title, entry); })) return false;
  // Keys typed before the entry's window has the focus would go to the
  // window that had it: on a busy machine the window shows first.
  if (!screen.click(entry.x + entry.width / 2, entry.y + 8) || !waitUntil([&] { return screen.hasFocus(entry.id); }) ||
      !screen.pressKey("a", {"Control_L"}))
    return false;
  for (const char* key : keys)
    if (!screen.pressKey(key)) return false;
  return screen.pressKey("Return");
}

/// When DOVRIN_VIEW_PNG_DIR names a folder: writes the window of id there
/// as "<name>.png", to be looked at; true when it is not set.
inline bool writeWindowPngForReview(const ScreenGrabber& screen, unsigned long id, const std::string& name) {
  const char* folder = std::getenv("DOVRIN_VIEW_PNG_DIR");
  return !folder || !*folder || screen.writePng(id, std::string(folder) + "/" + name + ".png");
}

/// Opens a new venue named name from the start choice that the room area
/// shows until a venue is opened: a click at (x, y) inside it gives it the
/// keys, Return takes its highlighted entry ("New venue" while none is
/// stored) and name is typed into the entry that asks for it. True once the
/// entry has gone and the venue's room shows at (x, y) in place of the
/// choice, so what the caller does next reaches the room.
inline bool openNewVenue(const ScreenGrabber& screen, int32_t x, int32_t y, const std::string& name) {
  uint32_t choice = 0;
  if (!screen.readPixel(x, y, choice) || !screen.click(x, y) || !screen.pressKey("Return") ||
      !answerTextEntry(screen, "New Venue", name))
    return false;
  ScreenGrabber::Window entry;
  return waitUntil([&] {
    uint32_t now = 0;
    return !screen.findWindow("New Venue", entry) && screen.readPixel(x, y, now) && now != choice;
  });
}

/// The pixels of the screen's area, or empty when it is not all on screen.
inline std::vector<uint32_t> areaOf(const ScreenGrabber& screen, const Rect& r) {
  std::vector<uint32_t> out;
  (void)screen.readArea(r.left, r.top, r.right - r.left, r.bottom - r.top, out);
  return out;
}

/// A form's window once it tells where its views lie (below a menu bar).
inline bool waitForWindow(const ScreenGrabber& screen, const std::string& title, ScreenGrabber::Window& out) {
  return waitUntil([&] { return screen.findWindow(title, out) && out.hasContentArea; });
}

/// A colour word as the screen's 0xRRGGBB.
inline uint32_t rgbOf(uint32_t color) {
  return Color::red(color) << 16 | Color::green(color) << 8 | Color::blue(color);
}

/// The titles of the windows on screen, for failure messages.
inline std::string titles(const ScreenGrabber& screen) {
  std::string all;
  for (const auto& w : screen.listWindows()) all += "\"" + w.title + "\" ";
  return all;
}

/// The pixels of area equal to rgb (0xRRGGBB).
inline int32_t countPixels(const std::vector<uint32_t>& area, uint32_t rgb) {
  int32_t n = 0;
  for (uint32_t p : area) n += (p & 0xFFFFFFu) == rgb ? 1 : 0;
  return n;
}

/// The speaker cards an area of the screen shows: its pixels of the card's
/// fill colour (SpeakerItemView::kCardColor), which nothing else on the
/// canvas or the list has.
struct CardPixels {
  int32_t count = -1;  ///< how many; -1 when the area is not all on screen
  /// The nth of them (as asked; 1: the first) in reading order, rows top
  /// down and each left to right, on the screen; (-1, -1) when there are
  /// fewer.
  Point at{-1, -1};
};

/// The card pixels of area (screen coordinates), with the nth of them.
inline CardPixels cardPixelsIn(const ScreenGrabber& screen, const Rect& area, int32_t nth = 1) {
  CardPixels out;
  std::vector<uint32_t> pixels;
  const int32_t width = area.right - area.left;
  if (!screen.readArea(area.left, area.top, width, area.bottom - area.top, pixels)) return out;
  const uint32_t card = rgbOf(SpeakerItemView::kCardColor);
  out.count = 0;
  for (size_t i = 0; i < pixels.size(); ++i)
    if ((pixels[i] & 0xFFFFFFu) == card && ++out.count == nth)
      out.at = Point{area.left + static_cast<int32_t>(i) % width, area.top + static_cast<int32_t>(i) / width};
  return out;
}

/// The port range of base (six servers, four clients) into process's
/// environment: plindor or dovrin-control.
template <class Process>
void usePorts(Process& process, const std::string& base) {
  process.setEnvironment("ZELNET_PORT_BASE", base);
  process.setEnvironment("ZELNET_PORT_COUNT", "6");
  process.setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
}

/// dovrin-control shown on display as the window tests need it.
template <class Process>
void useDisplay(Process& process, const std::string& display) {
  process.setEnvironment("DISPLAY", display);
  process.setEnvironment("GDK_BACKEND", "x11");
  process.setEnvironment("GSK_RENDERER", "cairo");
  process.setEnvironment("GTK_A11Y", "none");
  // As XvfbServer::exportEnvironment: no GL probe, whose driver leaves an
  // allocation behind that the leak check reports at the program's exit.
  process.setEnvironment("GDK_DEBUG", "gl-disable");
}

/// Starts program on the ports of base, shown on display; true once it says
/// it shows the main window there.
inline bool startShown(ProgramProcess& program, const std::string& base, const std::string& display) {
  usePorts(program, base);
  useDisplay(program, display);
  if (!program.start()) return false;
  const std::string shown = "Showing the main window on display " + display;
  return waitUntil([&] { return program.output().find(shown) != std::string::npos; });
}

/// The middle of the speaker list's row (from 0) in the main window, on
/// the screen; with button, the middle of the row's "Inspect" button.
inline Point rowOn(const ScreenGrabber::Window& main, int32_t row, bool button = false) {
  const int32_t x = button ? MainWindowView::kListWidth - 10 - SpeakerListView::kButtonWidth / 2 : 60;
  return Point{main.contentX + x, main.contentY + SpeakerListView::kHeadHeight + SpeakerListView::kRowHeight / 2 +
                                      row * SpeakerListView::kRowHeight};
}

/// A second client of the speakers on the port range of base, in the test's
/// own process: it reads what the devices hold and changes it as another
/// program would. Its replies arrive while the test turns its run loop.
class OtherClient {
 public:
  explicit OtherClient(const std::string& base)
      : network_(speakerClientSettings(static_cast<uint16_t>(std::stoi(base)))) {
    network_.setReportFunction([](void*, const char*) {}, nullptr);
    manager_ = makeObject<SpeakerNetworkManager>(&network_, &network_.getFileTransferManager());
    manager_->startDiscovery();
  }
  ~OtherClient() { manager_->stopDiscovery(); }
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;

  /// The speaker of serial (lent), or null while it is not listed.
  SpeakerNetworkItem* item(const std::string& serial) const {
    return manager_->findItemBySpeakerId(String(serial.c_str()));
  }
  /// Turns the loop until the speaker of serial is listed and synchronized.
  bool waitSynchronized(const std::string& serial, int waitMs = kStartMs) const {
    return RunLoop::instance().runUntil(
        [&] { return item(serial) && item(serial)->getSpeakerRoot()->getSynchronizeCount() > 0; }, waitMs);
  }
  /// The parameter at path below the speaker of serial (lent), or null.
  IParameter* parameter(const std::string& serial, const char* path) const {
    SpeakerNetworkItem* speaker = item(serial);
    SpeakerComponent* component = speaker ? speaker->getSpeakerComponent() : nullptr;
    return component ? component->findParameterByPath(CString(path)) : nullptr;
  }
  /// The value of that parameter as a double; NaN without it.
  double value(const std::string& serial, const char* path) const {
    IParameter* p = parameter(serial, path);
    Variant v;
    return p ? p->getValue(v).asDouble() : std::numeric_limits<double>::quiet_NaN();
  }

 private:
  Korvalis::ZEL::NetworkManager network_;
  ObjectReference<SpeakerNetworkManager> manager_;
};

}  // namespace WindowTest
