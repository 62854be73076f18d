// dovrin-control with a display tunes a simulated speaker: on an X server of
// the test's own, a person opens the speaker's inspector from the main
// window, drags the first EQ band's handle in the EQ view, and clicks
// controls of the tuning page; a second client of the same plindor reads
// that the device's values changed. Checks read the device's values and
// sampled pixels of the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "program/forms/formstyle.h"
#include "program/forms/inspectorform.h"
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

const std::string kSerial = "KR-INSPECT";

/// The centre of r, offset by the window's place on the screen.
Point centreOn(const ScreenGrabber::Window& window, const Rect& r) {
  return Point{window.contentX + (r.left + r.right) / 2, window.contentY + (r.top + r.bottom) / 2};
}

}  // namespace

TEST(InspectorWindow, DraggingAnEqBandAndClickingTuningControlsChangeTheDevice) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start(1280, 800));  // the inspector is 1240 wide
  const std::string folder = FileTestFolder::path() + "/inspector";
  const std::string base = std::to_string(freePortRange(24000, 800, 10));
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

  // The row's "Inspect" button opens the inspector of the one speaker.
  const Point inspect = rowOn(main, 0, true);
  ASSERT_TRUE(screen.click(inspect.x, inspect.y));
  ScreenGrabber::Window inspector;
  ASSERT_TRUE(waitForWindow(screen, "Inspector - ", inspector)) << titles(screen);
  EXPECT_NE(inspector.title.find(kSerial), std::string::npos) << inspector.title;

  OtherClient other(base);
  ASSERT_TRUE(other.waitSynchronized(kSerial));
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

  // The tuning page: a click on "Mute" switches the device's mute on and
  // turns the switch to the switched-on colour; a click a quarter into the
  // volume bar lowers the volume far below 0 dB.
  ASSERT_EQ(other.value(kSerial, "line/ch1/mute"), 0.0);
  const Rect mute = InspectorForm::rectOf("line/ch1/mute");
  const Point muteAt = centreOn(inspector, mute);
  ASSERT_TRUE(screen.click(muteAt.x, muteAt.y));
  EXPECT_TRUE(RunLoop::instance().runUntil([&] { return other.value(kSerial, "line/ch1/mute") == 1.0; }, kStartMs));
  EXPECT_TRUE(waitUntil([&] {
    return screen.readPixel(inspector.contentX + mute.left + 4, inspector.contentY + mute.top + 4, pixel) &&
           pixel == rgbOf(FormStyle::kOn);
  })) << std::hex
      << pixel;
  ASSERT_TRUE(screen.click(inspector.contentX + volume.left + volume.getWidth() / 4, centreOn(inspector, volume).y));
  EXPECT_TRUE(RunLoop::instance().runUntil([&] { return other.value(kSerial, "line/ch1/volume") < -12.0; }, kStartMs))
      << other.value(kSerial, "line/ch1/volume");
  // The bar follows: lit up to a quarter, unlit at two fifths.
  EXPECT_TRUE(waitUntil([&] {
    return screen.readPixel(inspector.contentX + volume.left + volume.getWidth() * 2 / 5, centreOn(inspector, volume).y,
                            pixel) &&
           pixel == rgbOf(FormStyle::kControl);
  })) << std::hex
      << pixel;
  EXPECT_TRUE(screen.writePng(inspector.id, folder + "/inspector-tuned.png"));

  ASSERT_TRUE(program.signal(SIGTERM));
  int exitCode = -1;
  ASSERT_TRUE(program.wait(kStartMs, exitCode));
  EXPECT_EQ(exitCode, 0) << program.output();
}
