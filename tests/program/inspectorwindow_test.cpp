// dovrin-control with a display tunes a simulated speaker: on an X server of
// the test's own, a person opens the speaker's inspector from the main
// window, drags the first EQ band's handle in the EQ view, and clicks
// controls of the tuning page; a second client of the same plindor reads
// that the device's values changed. Checks read the device's values and
// sampled pixels of the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "program/forms/firmwareform.h"
#include "program/forms/firmwarepageview.h"
#include "program/forms/formstyle.h"
#include "program/forms/inspectorform.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/presetpanelview.h"
#include "program/forms/speakerlistview.h"
#include "tests/appshell/programprocess.h"
#include "tests/program/windowtesthelpers.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/freeports.h"
#include "tests/support/md5hex.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/xvfbserver.h"

namespace {

using namespace WindowTest;

const std::string kSerial = "KR-INSPECT";

/// The centre of r, offset by the window's place on the screen.
Point centreOn(const ScreenGrabber::Window& window, const Rect& r) {
  return Point{window.contentX + (r.left + r.right) / 2, window.contentY + (r.top + r.bottom) / 2};
}

/// An X server of the test's own with dovrin-control on it, a KR7 plindor
/// and a second client of it, and the inspector of the speaker opened from
/// the main window's row as a person opens it.
class InspectorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  }
  /// Starts everything under the test folder's name and opens the
  /// inspector; a failed step fails the test.
  void open(const std::string& name, uint16_t portsFrom) {
    ASSERT_TRUE(server.start(1280, 800));  // the inspector is 1240 wide
    folder = FileTestFolder::path() + "/" + name;
    const std::string base = std::to_string(freePortRange(portsFrom, 800, 10));
    speaker = std::make_unique<PlindorProcess>(folder + "-kr");
    usePorts(*speaker, base);
    speaker->setEnvironment("PLINDOR_SERIAL", kSerial);
    ASSERT_TRUE(speaker->start({"KR7"}));
    program = std::make_unique<ProgramProcess>(folder);
    ASSERT_TRUE(startShown(*program, base, server.display())) << program->output();
    screen = std::make_unique<ScreenGrabber>(server.display().c_str());
    ASSERT_TRUE(screen->isOpen());
    ScreenGrabber::Window main;
    ASSERT_TRUE(waitForWindow(*screen, SpeakerListView::titleFor(1), main)) << titles(*screen) << program->output();
    // The row's "Inspect" button opens the inspector of the one speaker.
    inspect = rowOn(main, 0, true);
    ASSERT_TRUE(screen->click(inspect.x, inspect.y));
    ASSERT_TRUE(waitForWindow(*screen, "Inspector - ", inspector)) << titles(*screen);
    other = std::make_unique<OtherClient>(base);
    ASSERT_TRUE(other->waitSynchronized(kSerial));
  }
  /// Ends dovrin-control as the system would; it exits cleanly.
  void quit() {
    ASSERT_TRUE(program->signal(SIGTERM));
    int exitCode = -1;
    ASSERT_TRUE(program->wait(kStartMs, exitCode));
    EXPECT_EQ(exitCode, 0) << program->output();
  }

  XvfbServer server;
  std::string folder;
  std::unique_ptr<PlindorProcess> speaker;
  std::unique_ptr<ProgramProcess> program;
  std::unique_ptr<ScreenGrabber> screen;
  std::unique_ptr<OtherClient> other;
  Point inspect;  ///< the row's "Inspect" button on the screen
  ScreenGrabber::Window inspector;
};

}  // namespace

TEST_F(InspectorWindow, DraggingAnEqBandAndTuningControlsChangeTheDevice) {
  ASSERT_NO_FATAL_FAILURE(open("inspector", 24000));
  EXPECT_NE(inspector.title.find(kSerial), std::string::npos) << inspector.title;
  ScreenGrabber& screen = *this->screen;
  OtherClient& other = *this->other;
  // The tuning page shows the device's volume (0 dB sits past the middle
  // of its bar): the page is painted and bound.
  const Rect volume = InspectorForm::rectOf("line/ch1/volume");
  const uint32_t lit = rgbOf(FormStyle::kSelected);
  uint32_t pixel = 0;
  EXPECT_TRUE(waitUntil([&] {
    return screen.readPixel(inspector.contentX + volume.left + 4, inspector.contentY + (volume.top + volume.bottom) / 2,
                            pixel) &&
           pixel == lit;
  })) << std::hex
      << pixel;
  EXPECT_TRUE(screen.writePng(inspector.id, folder + "/inspector.png"));

  // The first band starts switched off at 60 Hz. The EQ view spans 20 Hz to
  // 20 kHz on a logarithmic axis; a press in the column of an off band takes
  // that band (the nearest within a tenth of the width), so a press at its
  // column and a drag up and to the right switches it on and raises its
  // gain and frequency.
  ASSERT_EQ(other.value(kSerial, "line/ch1/eq/eqbandon1"), 0.0);
  const double freqBefore = other.value(kSerial, "line/ch1/eq/eqfreq1");
  const Rect eq = InspectorForm::eqRect();
  const int32_t bandX = static_cast<int32_t>(eq.getWidth() * std::log(freqBefore / 20.0) / std::log(1000.0));
  const int32_t fromX = inspector.contentX + eq.left + bandX, fromY = inspector.contentY + eq.top + eq.getHeight() / 2;
  ASSERT_TRUE(screen.drag(fromX, fromY, fromX + 200, fromY - 60));
  const bool dragged = RunLoop::instance().runUntil(
      [&] {
        return other.value(kSerial, "line/ch1/eq/eqbandon1") == 1.0 &&
               other.value(kSerial, "line/ch1/eq/eqgain1") > 3.0 &&
               other.value(kSerial, "line/ch1/eq/eqfreq1") > 2 * freqBefore;
      },
      kStartMs);
  EXPECT_TRUE(dragged) << other.value(kSerial, "line/ch1/eq/eqbandon1") << " "
                       << other.value(kSerial, "line/ch1/eq/eqgain1") << " "
                       << other.value(kSerial, "line/ch1/eq/eqfreq1");
  EXPECT_TRUE(screen.writePng(inspector.id, folder + "/inspector-dragged.png"));
  EXPECT_TRUE(writeWindowPngForReview(screen, inspector.id, "inspector"));

  // The tuning page: a press at the volume bar's far end without moving
  // changes nothing (the click on "Mute" after it shows it was handled); a
  // click on "Mute" switches the device's mute on and turns the switch to
  // the switched-on colour; a drag half the bar to the left lowers the
  // volume far below 0 dB.
  ASSERT_EQ(other.value(kSerial, "line/ch1/mute"), 0.0);
  const double volumeBefore = other.value(kSerial, "line/ch1/volume");
  const Point volumeAt = centreOn(inspector, volume);
  ASSERT_TRUE(screen.click(inspector.contentX + volume.right - 3, volumeAt.y));
  const Rect mute = InspectorForm::rectOf("line/ch1/mute");
  const Point muteAt = centreOn(inspector, mute);
  ASSERT_TRUE(screen.click(muteAt.x, muteAt.y));
  EXPECT_TRUE(RunLoop::instance().runUntil([&] { return other.value(kSerial, "line/ch1/mute") == 1.0; }, kStartMs));
  EXPECT_EQ(other.value(kSerial, "line/ch1/volume"), volumeBefore) << "a press alone set the volume";
  EXPECT_TRUE(waitUntil([&] {
    return screen.readPixel(inspector.contentX + mute.left + 4, inspector.contentY + mute.top + 4, pixel) &&
           pixel == rgbOf(FormStyle::kOn);
  })) << std::hex
      << pixel;
  ASSERT_TRUE(screen.drag(volumeAt.x, volumeAt.y, volumeAt.x - volume.getWidth() / 2, volumeAt.y));
  EXPECT_TRUE(RunLoop::instance().runUntil([&] { return other.value(kSerial, "line/ch1/volume") < -12.0; }, kStartMs))
      << other.value(kSerial, "line/ch1/volume");
  // The bar follows: unlit at two fifths.
  EXPECT_TRUE(waitUntil([&] {
    return screen.readPixel(inspector.contentX + volume.left + volume.getWidth() * 2 / 5, volumeAt.y, pixel) &&
           pixel == rgbOf(FormStyle::kControl);
  })) << std::hex
      << pixel;
  EXPECT_TRUE(screen.writePng(inspector.id, folder + "/inspector-tuned.png"));

  quit();
}

namespace {

/// Turns the test's loop until the device's value at path is within 0.02
/// of expected (the wire carries floats); false when it does not get there.
bool deviceReaches(const OtherClient& other, const char* path, double expected) {
  return RunLoop::instance().runUntil([&] { return std::fabs(other.value(kSerial, path) - expected) < 0.02; },
                                      kStartMs);
}

}  // namespace

// The value controls as a person tunes with them, checked on the device by
// a second client: a drag moves a value by the pointer's way wherever it
// starts (a tenth as far with Shift), a typed value reads through the
// parameter's formatter with either minus sign, Escape during a drag puts
// the device's value back and, without a drag, closes the inspector, as
// Ctrl+W does; the name in the head renames the speaker.
TEST_F(InspectorWindow, ValueControlsDragByThePointersWayTakeTypedValuesAndPutBackOnEscape) {
  ASSERT_NO_FATAL_FAILURE(open("inspector-values", 24800));
  ScreenGrabber& screen = *this->screen;
  OtherClient& other = *this->other;

  // Band 2's gain: a box whose bar spans -15 to 15 dB. A drag of 10 pixels
  // from near its left end and one from near its right end each raise it
  // by the same 10 pixels' worth; with Shift a drag moves it a tenth as far.
  const Rect gain = InspectorForm::rectOf("line/ch1/eq/eqgain2");
  const int32_t y = centreOn(inspector, gain).y, left = inspector.contentX + gain.left,
                right = inspector.contentX + gain.right;
  constexpr int32_t kWay = 10;
  const double step = 30.0 * kWay / gain.getWidth();
  double expected = other.value(kSerial, "line/ch1/eq/eqgain2");
  ASSERT_TRUE(screen.drag(left + 5, y, left + 5 + kWay, y));
  expected += step;
  EXPECT_TRUE(deviceReaches(other, "line/ch1/eq/eqgain2", expected)) << other.value(kSerial, "line/ch1/eq/eqgain2");
  ASSERT_TRUE(screen.drag(right - 5 - kWay, y, right - 5, y));
  expected += step;
  EXPECT_TRUE(deviceReaches(other, "line/ch1/eq/eqgain2", expected)) << other.value(kSerial, "line/ch1/eq/eqgain2");
  ASSERT_TRUE(screen.holdKey("Shift_L", true));
  ASSERT_TRUE(screen.drag(right - 5, y, right - 5 - kWay, y));
  ASSERT_TRUE(screen.holdKey("Shift_L", false));
  expected -= step / 10;
  EXPECT_TRUE(deviceReaches(other, "line/ch1/eq/eqgain2", expected)) << other.value(kSerial, "line/ch1/eq/eqgain2");

  // A double-click asks for band 2's gain: "-6" typed sets -6 dB. Return
  // on band 3's gain (focused by a click) asks for it: "−6" sets -6 dB.
  const Point gainAt = centreOn(inspector, gain);
  ASSERT_TRUE(screen.click(gainAt.x, gainAt.y));
  ASSERT_TRUE(screen.click(gainAt.x, gainAt.y));
  ASSERT_TRUE(typeIntoEntry(screen, "EQ band 2 gain", {"minus", "6"})) << titles(screen);
  EXPECT_TRUE(deviceReaches(other, "line/ch1/eq/eqgain2", -6.0)) << other.value(kSerial, "line/ch1/eq/eqgain2");
  const Point gain3 = centreOn(inspector, InspectorForm::rectOf("line/ch1/eq/eqgain3"));
  ASSERT_TRUE(screen.click(gain3.x, gain3.y));
  ASSERT_TRUE(screen.pressKey("Return"));
  ASSERT_TRUE(typeIntoEntry(screen, "EQ band 3 gain", {"U2212", "6"})) << titles(screen);
  EXPECT_TRUE(deviceReaches(other, "line/ch1/eq/eqgain3", -6.0)) << other.value(kSerial, "line/ch1/eq/eqgain3");

  // Escape during a drag of the volume: the device's volume comes back, the
  // inspector stays; Escape again closes it.
  const double volume = other.value(kSerial, "line/ch1/volume");
  const Point volumeAt = centreOn(inspector, InspectorForm::rectOf("line/ch1/volume"));
  ASSERT_TRUE(screen.pressButton(volumeAt.x, volumeAt.y));
  ASSERT_TRUE(screen.moveTo(volumeAt.x - 80, volumeAt.y));
  EXPECT_TRUE(
      RunLoop::instance().runUntil([&] { return other.value(kSerial, "line/ch1/volume") < volume - 1; }, kStartMs))
      << other.value(kSerial, "line/ch1/volume");
  ASSERT_TRUE(screen.pressKey("Escape"));
  EXPECT_TRUE(deviceReaches(other, "line/ch1/volume", volume)) << other.value(kSerial, "line/ch1/volume");
  ASSERT_TRUE(screen.releaseButton());
  ScreenGrabber::Window still;
  EXPECT_TRUE(screen.findWindow("Inspector - ", still)) << "Escape ended the drag only";
  // The name in the head renames the speaker on the device.
  const Point nameAt = centreOn(inspector, InspectorForm::nameRect());
  ASSERT_TRUE(screen.click(nameAt.x, nameAt.y));
  ASSERT_TRUE(typeIntoEntry(screen, "Rename Speaker", {"s", "u", "b"})) << titles(screen);
  EXPECT_TRUE(RunLoop::instance().runUntil(
      [&] {
        IParameter* name = other.parameter(kSerial, "nickname");
        String text;
        if (name) name->toString(text);
        return text == String("sub");
      },
      kStartMs));
  ASSERT_TRUE(screen.pressKey("Escape"));
  EXPECT_TRUE(waitUntil([&] { return !screen.findWindow("Inspector - ", still); })) << titles(screen);
  EXPECT_NEAR(other.value(kSerial, "line/ch1/volume"), volume, 0.02) << "the release after Escape set nothing";
  // Opened again, Ctrl+W closes it.
  ASSERT_TRUE(screen.click(inspect.x, inspect.y));
  ASSERT_TRUE(waitForWindow(screen, "Inspector - ", inspector)) << titles(screen);
  ASSERT_TRUE(screen.click(inspector.contentX + 4, inspector.contentY + InspectorForm::kHeight - 4));
  ASSERT_TRUE(screen.pressKey("w", {"Control_L"}));
  EXPECT_TRUE(waitUntil([&] { return !screen.findWindow("Inspector - ", still); })) << titles(screen);

  quit();
}

// The preset panel as a person uses it: Save asks the name in the text
// entry and saves the speaker's values; after the speaker was changed, a
// click on the preset's row and on Load puts the preset's values back on
// the device, read by a second client.
TEST_F(InspectorWindow, SavesAPresetFromTheWindowAndLoadsItBackOntoTheDevice) {
  ASSERT_NO_FATAL_FAILURE(open("inspector-presets", 25600));
  ScreenGrabber& screen = *this->screen;
  OtherClient& other = *this->other;
  const Point volumeAt = centreOn(inspector, InspectorForm::rectOf("line/ch1/volume"));
  auto typeVolume = [&](std::initializer_list<const char*> keys) {
    ASSERT_TRUE(screen.click(volumeAt.x, volumeAt.y));
    ASSERT_TRUE(screen.pressKey("Return"));
    ASSERT_TRUE(typeIntoEntry(screen, "Input volume", keys)) << titles(screen);
  };
  ASSERT_NO_FATAL_FAILURE(typeVolume({"minus", "7"}));
  ASSERT_TRUE(deviceReaches(other, "line/ch1/volume", -7.0)) << other.value(kSerial, "line/ch1/volume");

  // The panel's places on the screen: its buttons and its first row.
  const Rect panel = InspectorForm::presetRect();
  const Rect client{0, 0, panel.getWidth(), panel.getHeight()};
  auto onScreen = [&](const Rect& inPanel) {
    return centreOn(inspector, Rect{panel.left + inPanel.left, panel.top + inPanel.top, panel.left + inPanel.right,
                                    panel.top + inPanel.bottom});
  };
  const Point save = onScreen(PresetPanelView::buttonRectIn(client, PresetPanelView::kSave));
  // Escape in the name entry saves nothing; the next Save asks again.
  ASSERT_TRUE(screen.click(save.x, save.y));
  ASSERT_TRUE(escapeTextEntry(screen, "Save Preset", "gone")) << titles(screen);
  ASSERT_TRUE(screen.click(save.x, save.y));
  ASSERT_TRUE(typeIntoEntry(screen, "Save Preset", {"c", "l", "u", "b"})) << titles(screen);
  const std::string presets = folder + "/docs/Korvalis/Dovrin Control/Presets/spk";
  const std::string file = presets + "/club.spk";
  EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(file); })) << file;
  std::vector<std::string> stored;
  for (const auto& entry : std::filesystem::directory_iterator(presets))
    stored.push_back(entry.path().filename().string());
  EXPECT_EQ(stored, std::vector<std::string>{"club.spk"}) << "the escaped entry saved a preset";

  ASSERT_NO_FATAL_FAILURE(typeVolume({"minus", "2", "0"}));
  ASSERT_TRUE(deviceReaches(other, "line/ch1/volume", -20.0)) << other.value(kSerial, "line/ch1/volume");

  const Point row = onScreen(PresetPanelView::rowRectIn(client, 0));
  ASSERT_TRUE(screen.click(row.x, row.y));
  uint32_t pixel = 0;
  EXPECT_TRUE(waitUntil([&] {
    return screen.readPixel(inspector.contentX + panel.left + 2, row.y, pixel) && pixel == rgbOf(FormStyle::kSelected);
  })) << "the row shows selected: "
      << std::hex << pixel;
  const Point load = onScreen(PresetPanelView::buttonRectIn(client, PresetPanelView::kLoad));
  ASSERT_TRUE(screen.click(load.x, load.y));
  EXPECT_TRUE(deviceReaches(other, "line/ch1/volume", -7.0)) << other.value(kSerial, "line/ch1/volume");
  EXPECT_TRUE(screen.writePng(inspector.id, folder + "/inspector-presets.png"));

  quit();
}

// The speaker's identify light as the device holds it, read by a second
// client: with the inspector closed, a click on the speaker's row selects
// it (the device winks), a second click deselects it, and asking for its
// inspector again (the window made anew) leaves the light off. A mute set from the inspector
// afterwards travels the same link after anything the program sent before
// it: once the device has it, a wink the program sent on the way would
// have arrived too.
TEST_F(InspectorWindow, ADeselectedSpeakerStaysDarkWhenItsInspectorOpensAgain) {
  ASSERT_NO_FATAL_FAILURE(open("inspector-wink", 26400));
  ScreenGrabber& screen = *this->screen;
  OtherClient& other = *this->other;
  // The inspector covers the main window: closed first.
  ScreenGrabber::Window still;
  ASSERT_TRUE(screen.click(inspector.contentX + 4, inspector.contentY + InspectorForm::kHeight - 4));
  ASSERT_TRUE(screen.pressKey("w", {"Control_L"}));
  ASSERT_TRUE(waitUntil([&] { return !screen.findWindow("Inspector - ", still); })) << titles(screen);
  ScreenGrabber::Window main;
  ASSERT_TRUE(waitForWindow(screen, SpeakerListView::titleFor(1), main)) << titles(screen);
  const Point row = rowOn(main, 0);
  ASSERT_TRUE(screen.click(row.x, row.y));
  ASSERT_TRUE(deviceReaches(other, "wink", 1.0)) << other.value(kSerial, "wink");
  ASSERT_TRUE(screen.click(row.x, row.y));
  ASSERT_TRUE(deviceReaches(other, "wink", 0.0)) << other.value(kSerial, "wink");

  ASSERT_TRUE(screen.click(inspect.x, inspect.y));
  ASSERT_TRUE(waitForWindow(screen, "Inspector - ", inspector)) << titles(screen);
  const Rect mute = InspectorForm::rectOf("line/ch1/mute");
  ASSERT_EQ(other.value(kSerial, "line/ch1/mute"), 0.0);
  ASSERT_TRUE(screen.click(inspector.contentX + (mute.left + mute.right) / 2,
                           inspector.contentY + (mute.top + mute.bottom) / 2));
  ASSERT_TRUE(deviceReaches(other, "line/ch1/mute", 1.0)) << other.value(kSerial, "line/ch1/mute");
  EXPECT_EQ(other.value(kSerial, "wink"), 0.0);

  quit();
}

// A firmware update as a person runs it: a package chosen, "Update
// Firmware", "OK"; plindor stores the files and installs nothing, so the
// page waits (its progress bar) until its Cancel puts it back at the start.
TEST_F(InspectorWindow, AFirmwareUpdateThatWaitsForTheSpeakerIsCancelledOnItsPage) {
  ASSERT_NO_FATAL_FAILURE(open("inspector-firmware", 25200));
  ScreenGrabber& screen = *this->screen;
  const std::string upgrade = folder + "/docs/Korvalis/Dovrin Control/DFU/kr7-9.9.9/upgrade";
  std::filesystem::create_directories(upgrade);
  const std::string image(64 * 1024, 'i');
  std::ofstream(upgrade + "/fw-local-upgrade.sh") << "#!/bin/sh\necho upgrading\n";
  std::ofstream(upgrade + "/fw-local-upgrade.md5") << md5Hex(image) << "  upgrade.bin\n";
  std::ofstream(upgrade + "/upgrade.bin", std::ios::binary) << image;

  const Rect button = InspectorForm::firmwareButtonRect();
  const Point buttonAt = centreOn(inspector, button);
  ScreenGrabber::Window page;
  ASSERT_TRUE(screen.click(buttonAt.x, buttonAt.y));
  ASSERT_TRUE(waitForWindow(screen, "Firmware - ", page)) << titles(screen);
  // The page's parts, as FirmwarePageView lays them out in the form's size.
  const Rect client{0, 0, FirmwareForm::kWidth, FirmwareForm::kHeight};
  const Point refresh = centreOn(page, Rect{12, client.bottom - 40, 132, client.bottom - 12});
  const Point row = centreOn(page, Rect{12, FirmwarePageView::kHeadHeight + 36, 12 + FirmwarePageView::kListWidth,
                                        FirmwarePageView::kHeadHeight + 36 + FirmwarePageView::kRowHeight});
  const int32_t left = FirmwarePageView::kListWidth + 36;
  const Point first = centreOn(page, Rect{left, client.bottom - 40, left + 150, client.bottom - 12});
  const Point second = centreOn(page, Rect{left + 162, client.bottom - 40, left + 312, client.bottom - 12});
  const Point bar{page.contentX + left + 3, page.contentY + client.bottom - 77};
  auto waiting = [&] {
    uint32_t rgb = 0;
    return screen.readPixel(bar.x, bar.y, rgb) && rgb == rgbOf(FormStyle::kControl);
  };
  auto selected = [&] {
    uint32_t rgb = 0;
    return screen.readPixel(row.x, row.y - 8, rgb) && rgb == rgbOf(FormStyle::kSelected);
  };
  ASSERT_TRUE(screen.click(refresh.x, refresh.y));
  ASSERT_TRUE(waitUntil([&] { return screen.click(row.x, row.y) && waitUntil(selected, 1000); }))
      << "the package is not listed";
  ASSERT_TRUE(screen.click(first.x, first.y));    // "Update Firmware"
  ASSERT_TRUE(screen.click(second.x, second.y));  // the question's "OK"
  EXPECT_TRUE(waitUntil(waiting)) << titles(screen) << program->output();
  EXPECT_TRUE(screen.writePng(page.id, folder + "/firmware-waiting.png"));
  ASSERT_TRUE(screen.click(first.x, first.y));  // "Cancel"
  EXPECT_TRUE(waitUntil([&] { return !waiting(); })) << program->output();
  ASSERT_TRUE(screen.click(page.contentX + 4, page.contentY + 4));
  ASSERT_TRUE(screen.pressKey("w", {"Control_L"}));
  EXPECT_TRUE(waitUntil([&] { return !screen.findWindow("Firmware - ", page); })) << titles(screen);
  quit();
}
