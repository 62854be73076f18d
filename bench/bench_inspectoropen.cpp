// links: program platform_gui_gtk
//
// InspectToFirstFrame: on an X server of this benchmark's own (Xvfb,
// started here; release build), dovrin-control (../bin beside this
// program's folder) lists one plindor KR7; a click on the row's "Inspect"
// button (through the XTEST extension, as a person's) until the inspector's
// first frame is on screen: its window is there and a pixel of the form's
// background in its corner shows. Baseline, alternated round by round (the
// order swaps every round): a bare GTK window of the inspector's size with
// the same number of drawing areas (one: a window's views draw into one
// area), drawn by a process of its own as the inspector is drawn by the
// program's, opened by the same kind of click on a small window of that
// process, until the same pixel shows its colour. Both are timed from this
// process in the same way, by reading the screen. Each round closes its
// window (Escape) before the next. Reports both medians in ms, the ratio's
// median and range (goal at most 1.5) and the inspector's time in 60 Hz
// frames. The program and the speaker find each other on a discovery port
// range of the run's own, picked and held as the tests pick theirs.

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
#include "platform/gui/gtk/screengrabber.h"
#include "platform/gui/guilibrary.h"
#include "program/forms/formstyle.h"
#include "program/forms/inspectorform.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/speakerlistview.h"
#include "tests/support/testhome.h"

namespace {

constexpr int kRounds = 12;
constexpr int32_t kScreenWidth = 1280, kScreenHeight = 800;
// The form's background near the inspector's bottom right corner, as
// 0xRRGGBB.
constexpr int32_t kProbeX = InspectorForm::kWidth - 20, kProbeY = InspectorForm::kHeight - 10;
constexpr uint32_t kProbeColor =
    (Color::red(FormStyle::kBack) << 16) | (Color::green(FormStyle::kBack) << 8) | Color::blue(FormStyle::kBack);
// The bare process's window that a click asks for the bare inspector: small,
// in the screen's bottom right corner, clear of the windows that open in
// the top left one.
constexpr const char* kBareFlag = "--bare-inspector";
constexpr int32_t kTriggerSize = 32;

/// The run's discovery ports (chosen on first use), 0 when none were free.
uint16_t portBase() {
  static const uint16_t base = privatePortRange(10);
  return base;
}

std::vector<std::string> portEnvironment() {
  return {"ZELNET_PORT_BASE=" + std::to_string(portBase()), "ZELNET_PORT_COUNT=6", "ZELNET_CLIENT_PORT_COUNT=4"};
}

/// Polls until the window whose title contains title shows kProbeColor at
/// the probe; its time in ms since t0, or -1 after 5 s.
double untilShown(const ScreenGrabber& screen, const char* title, double t0) {
  const double deadline = nowMs() + 5000;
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
bool untilGone(const ScreenGrabber& screen, const char* title) {
  const double deadline = nowMs() + 5000;
  ScreenGrabber::Window w;
  while (nowMs() < deadline) {
    if (!screen.findWindow(title, w)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// --- the bare process ------------------------------------------------------------

/// A window of the inspector's size with one drawing area that paints the
/// form's background; Escape closes it.
void openBareInspector() {
  GtkWidget* window = gtk_window_new();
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
  GtkEventController* keys = gtk_event_controller_key_new();
  g_signal_connect(keys, "key-pressed",
                   G_CALLBACK(+[](GtkEventControllerKey*, guint key, guint, GdkModifierType, gpointer window) {
                     if (key != GDK_KEY_Escape) return gboolean(FALSE);
                     gtk_window_destroy(GTK_WINDOW(window));
                     return gboolean(TRUE);
                   }),
                   window);
  gtk_widget_add_controller(window, keys);
  gtk_window_present(GTK_WINDOW(window));
}

/// The baseline's own process: the small "Bare trigger" window, whose click
/// (on release, as a button's) opens a bare inspector, until it is killed.
int runBareProcess() {
  gtk_init();
  GtkWidget* trigger = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(trigger), "Bare trigger");
  gtk_window_set_decorated(GTK_WINDOW(trigger), FALSE);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area), kTriggerSize);
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area), kTriggerSize);
  GtkGesture* click = gtk_gesture_click_new();
  g_signal_connect(click, "released",
                   G_CALLBACK(+[](GtkGestureClick*, int, double, double, gpointer) { openBareInspector(); }), nullptr);
  gtk_widget_add_controller(area, GTK_EVENT_CONTROLLER(click));
  gtk_window_set_child(GTK_WINDOW(trigger), area);
  gtk_window_present(GTK_WINDOW(trigger));
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}

// --- the benchmark ----------------------------------------------------------------

/// The variables of a GTK program of the run: its own folders, the display
/// and the renderer and backend the program draws with.
std::vector<std::string> guiEnvironment(const std::string& folder) {
  std::filesystem::create_directories(folder + "/runtime");
  std::vector<std::string> env = portEnvironment();
  env.push_back("HOME=" + folder);
  env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
  env.push_back("XDG_RUNTIME_DIR=" + folder + "/runtime");
  env.push_back("DISPLAY=" + server().display());
  env.push_back("GDK_BACKEND=x11");
  env.push_back("GSK_RENDERER=cairo");
  return env;
}

/// Moves the window whose title contains title into the screen's bottom
/// right corner (there is no window manager to place it) and waits until
/// the server says it is there; w becomes where it lies.
bool placeInCorner(const ScreenGrabber& screen, const char* title, ScreenGrabber::Window& w) {
  const double deadline = nowMs() + 10000;
  while (!screen.findWindow(title, w)) {
    if (nowMs() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const int32_t x = kScreenWidth - w.width - 8, y = kScreenHeight - w.height - 8;
  if (!screen.moveWindow(w.id, x, y)) return false;
  while (!screen.findWindow(title, w) || w.x != x || w.y != y) {
    if (nowMs() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void InspectToFirstFrame(benchmark::State& state) {
  if (!gServer) {  // a screen the inspector fits on (1240 wide)
    gServer = new XvfbServer;
    if (gServer->start(kScreenWidth, kScreenHeight)) gServer->exportEnvironment();
  }
  if (server().display().empty() || !portBase()) {
    state.SkipWithError(portBase() ? "no display" : "no free discovery ports");
    return;
  }
  TestHome home("bench-inspector-open");
  std::vector<std::string> speakerEnv = portEnvironment();
  speakerEnv.push_back("APPDATA=" + home.path());
  speakerEnv.push_back("PLINDOR_SERIAL=BENCH-KR7");
  speakerEnv.push_back("PLINDOR_EXIT_DELAY_MS=0");
  Process speaker(binPath("plindor"), {"KR7"}, speakerEnv, "/dev/null");
  const std::string output = home.path() + "/program/output.txt";
  Process program(binPath("dovrin-control"), {}, guiEnvironment(home.path() + "/program"), output);
  Process bare(benchSelfPath(), {kBareFlag}, guiEnvironment(home.path() + "/bare"), home.path() + "/bare.txt");
  ScreenGrabber screen(server().display().c_str());
  ScreenGrabber::Window main;
  const double deadline = nowMs() + 60000;
  while ((countIn(output, "available:") < 1 || !screen.findWindow("Dovrin Control", main)) && nowMs() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (countIn(output, "available:") < 1 || !screen.findWindow("Dovrin Control", main)) {
    state.SkipWithError("the program did not list the speaker");
    return;
  }
  ScreenGrabber::Window trigger;
  if (!placeInCorner(screen, "Bare trigger", trigger)) {
    state.SkipWithError("the bare process showed no window");
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the start-up's first frames
  screen.findWindow("Dovrin Control", main);                     // its content area is told once it is shown
  const int32_t ix = main.contentX + MainWindowView::kListWidth - 10 - SpeakerListView::kButtonWidth / 2;
  const int32_t iy = main.contentY + SpeakerListView::kHeadHeight + SpeakerListView::kRowHeight / 2;
  const int32_t tx = trigger.x + trigger.width / 2, ty = trigger.y + trigger.height / 2;

  // One window's turn: a click at x, y until the window titled title shows
  // its first frame, then Escape over it until it is gone. The time, or -1.
  bool closed = true;
  auto turn = [&](int32_t x, int32_t y, const char* title) {
    const double t0 = nowMs();
    if (!screen.click(x, y)) return -1.0;
    const double shown = untilShown(screen, title, t0);
    ScreenGrabber::Window w;
    // The keys go to the window under the pointer (there is no window manager).
    if (screen.findWindow(title, w)) screen.moveTo(w.contentX + kProbeX, w.contentY + kProbeY);
    screen.pressKey("Escape");
    closed = untilGone(screen, title) && closed;
    return shown;
  };
  std::vector<double> ours, base, ratios;
  int round = 0;
  for (auto _ : state) {
    double a = -1, b = -1;
    if (round++ % 2 == 0) {
      a = turn(ix, iy, "Inspector - ");
      b = turn(tx, ty, "Bare inspector");
    } else {
      b = turn(tx, ty, "Bare inspector");
      a = turn(ix, iy, "Inspector - ");
    }
    if (!closed) {
      state.SkipWithError("a window did not close");
      return;
    }
    if (a > 0 && b > 0) {
      ours.push_back(a);
      base.push_back(b);
      ratios.push_back(a / b);
      state.SetIterationTime(a / 1e3);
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

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == kBareFlag) return runBareProcess();
  return runWindowBenchmarks(argc, argv);
}
