// links: program platform_gui_gtk
//
// InspectToFirstFrame: on an X server of this benchmark's own (Xvfb,
// started here; release build), dovrin-control (../bin beside this
// program's folder) lists one plindor KR7; a click on the row's "Inspect"
// button (through the XTEST extension, as a person's) until the inspector's
// first frame is on screen: its window is there and a pixel of the form's
// background in its corner shows. Baseline, alternated round by round: a
// bare GTK window of the inspector's size with the same number of drawing
// areas (one: a window's views draw into one area), opened by this process,
// until the same pixel shows its colour. Each round closes its window
// before the next. Reports both medians in ms, the ratio's median and
// range (goal at most 1.5) and the inspector's time in 60 Hz frames.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/windowbench.h"
#include "core/corelibrary.h"
#include "params/paramslibrary.h"
#include "platform/gui/gtk/gtkdisplay.h"
#include "platform/gui/gtk/screengrabber.h"
#include "platform/gui/guilibrary.h"
#include "platform/gui/loop/runloop.h"
#include "program/forms/formstyle.h"
#include "program/forms/inspectorform.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/speakerlistview.h"
#include "tests/support/testhome.h"

namespace {

constexpr uint16_t kPortBase = 31300;
constexpr int kRounds = 12;
// The form's background near the inspector's bottom right corner, as
// 0xRRGGBB.
constexpr int32_t kProbeX = InspectorForm::kWidth - 20, kProbeY = InspectorForm::kHeight - 10;
constexpr uint32_t kProbeColor =
    (Color::red(FormStyle::kBack) << 16) | (Color::green(FormStyle::kBack) << 8) | Color::blue(FormStyle::kBack);

std::vector<std::string> portEnvironment() {
  return {"ZELNET_PORT_BASE=" + std::to_string(kPortBase), "ZELNET_PORT_COUNT=6", "ZELNET_CLIENT_PORT_COUNT=4"};
}

/// Polls until the window whose title contains title shows kProbeColor at
/// the probe; its time in ms since t0, or -1 after 5 s.
double untilShown(const ScreenGrabber& screen, const char* title, double t0, double waitMs = 5000) {
  const double deadline = nowMs() + waitMs;
  do {
    ScreenGrabber::Window w;
    uint32_t rgb = 0;
    if (screen.findWindow(title, w) && screen.readPixel(w.contentX + kProbeX, w.contentY + kProbeY, rgb) &&
        rgb == kProbeColor)
      return nowMs() - t0;
  } while (nowMs() < deadline);
  return -1;
}

/// Waits until no window's title contains title (at most 5 s).
bool untilGone(const ScreenGrabber& screen, const char* title, bool turnLoop) {
  const double deadline = nowMs() + 5000;
  ScreenGrabber::Window w;
  while (nowMs() < deadline) {
    if (turnLoop) RunLoop::instance().runUntil([] { return false; }, 10);
    if (!screen.findWindow(title, w)) return true;
    if (!turnLoop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct BareWindow {
  GtkWidget* window = gtk_window_new();
  BareWindow() {
    gtk_window_set_title(GTK_WINDOW(window), "Bare inspector");
    GtkWidget* area = gtk_drawing_area_new();
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area), InspectorForm::kWidth);
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area), InspectorForm::kHeight);
    gtk_drawing_area_set_draw_func(
        GTK_DRAWING_AREA(area),
        [](GtkDrawingArea*, cairo_t* cr, int, int, gpointer) {
          cairo_set_source_rgb(cr, Color::red(FormStyle::kBack) / 255.0, Color::green(FormStyle::kBack) / 255.0,
                               Color::blue(FormStyle::kBack) / 255.0);
          cairo_paint(cr);
        },
        nullptr, nullptr);
    gtk_window_set_child(GTK_WINDOW(window), area);
  }
  ~BareWindow() { gtk_window_destroy(GTK_WINDOW(window)); }
};

void InspectToFirstFrame(benchmark::State& state) {
  if (!gServer) {  // a screen the inspector fits on (1240 wide)
    gServer = new XvfbServer;
    if (gServer->start(1280, 800)) gServer->exportEnvironment();
  }
  // The bare window draws as the program does.
  ::setenv("GDK_BACKEND", "x11", 1);
  ::setenv("GSK_RENDERER", "cairo", 1);
  if (server().display().empty() || !GtkDisplay::instance().start()) {
    state.SkipWithError("no display");
    return;
  }
  TestHome home("bench-inspector-open");
  std::vector<std::string> speakerEnv = portEnvironment();
  speakerEnv.push_back("APPDATA=" + home.path());
  speakerEnv.push_back("PLINDOR_SERIAL=BENCH-KR7");
  speakerEnv.push_back("PLINDOR_EXIT_DELAY_MS=0");
  Process speaker(binPath("plindor"), {"KR7"}, speakerEnv, "/dev/null");
  const std::string folder = home.path() + "/program";
  std::filesystem::create_directories(folder + "/runtime");
  std::vector<std::string> env = portEnvironment();
  env.push_back("HOME=" + folder);
  env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
  env.push_back("XDG_RUNTIME_DIR=" + folder + "/runtime");
  env.push_back("DISPLAY=" + server().display());
  env.push_back("GDK_BACKEND=x11");
  env.push_back("GSK_RENDERER=cairo");
  const std::string output = folder + "/output.txt";
  Process program(binPath("dovrin-control"), {}, env, output);
  ScreenGrabber screen(server().display().c_str());
  ScreenGrabber::Window main;
  const double deadline = nowMs() + 60000;
  while ((countIn(output, "available:") < 1 || !screen.findWindow("Dovrin Control", main)) && nowMs() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (countIn(output, "available:") < 1 || !screen.findWindow("Dovrin Control", main)) {
    state.SkipWithError("the program did not list the speaker");
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the start-up's first frames
  screen.findWindow("Dovrin Control", main);                     // its content area is told once it is shown
  const int32_t ix = main.contentX + MainWindowView::kListWidth - 10 - SpeakerListView::kButtonWidth / 2;
  const int32_t iy = main.contentY + SpeakerListView::kHeadHeight + SpeakerListView::kRowHeight / 2;

  std::vector<double> ours, base, ratios;
  for (auto _ : state) {
    double t0 = nowMs();
    if (!screen.click(ix, iy)) break;
    const double a = untilShown(screen, "Inspector - ", t0);
    // Escape closes the inspector (the pointer, and so the keys, are over it).
    screen.pressKey("Escape");
    const bool closed = untilGone(screen, "Inspector - ", false);
    {
      BareWindow bare;
      t0 = nowMs();
      gtk_window_present(GTK_WINDOW(bare.window));
      double b = -1;
      RunLoop::instance().runUntil(
          [&] {
            b = untilShown(screen, "Bare inspector", t0, 0);
            return b >= 0;
          },
          5000);
      if (a > 0 && b > 0) {
        ours.push_back(a);
        base.push_back(b);
        ratios.push_back(a / b);
        state.SetIterationTime(a / 1e3);
      }
    }
    untilGone(screen, "Bare inspector", true);
    if (!closed) {
      state.SkipWithError("the inspector did not close");
      return;
    }
  }
  program.stop(SIGTERM);
  if (ours.empty()) {
    state.SkipWithError("no window showed its first frame");
    return;
  }
  state.counters["inspector_ms"] = median(ours);
  state.counters["bare_gtk_ms"] = median(base);
  state.counters["ratio"] = median(ratios);
  state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
  state.counters["frames_60hz"] = median(ours) / (1000.0 / 60.0);
}

}  // namespace

BENCHMARK(InspectToFirstFrame)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runWindowBenchmarks(argc, argv); }
