// links: platform_gui_gtk dsp
//
// The window on an X server of this benchmark's own (Xvfb, started here;
// release build).
//
// WindowCpu: dovrin-control (../bin beside this program's folder) with 16
// plindors streaming their meters, the main window showing every speaker's
// meter; CPU of the program and of the X server (what drawing costs there
// too) per second of wall time over a 5 s window once all 16 are listed.
// Baseline, alternated round by round: the same program with the same
// speakers and no display (headless), the X server's CPU counted as well.
// Reports both as shares of one core, window_extra = the difference (goal at
// most 0.05 of a core) and the ratio, median and range.
//
// IdleCpu/0 and IdleCpu/1: the same program left alone, with no speaker
// (nothing happens: goal under 0.1 % of a core with the window) and with one
// plindor (its meters stream at the device rate); window and headless
// alternated round by round, CPU over 10 s (the program's from the
// scheduler's nanosecond count, the X server's from its user and system
// time), in percent of a core, median and range.
//
// The speakers and the program find each other on a discovery port range of
// the run's own, picked and held as the tests pick theirs.
//
// ValueToPixels: a level meter in a form window; a new value is set on its
// meter model (what a decoded meter record does), whose update then runs in
// the next pass as the speaker's does after a meter packet (else every
// 20 ms), and a second connection to the server watches the meter's pixels
// until they change. Baseline,
// alternated: a bare GtkDrawingArea whose colour changes from the same loop
// (the display's own path from a change to the screen). Reports the median
// time from the value to the pixels (goal under one frame at 60 Hz,
// 16.7 ms), its range, and the ratio to the baseline.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/windowbench.h"
#include "core/corelibrary.h"
#include "dsp/meterviews/levelmeterdisplay.h"
#include "params/parameters/paramref.h"
#include "params/paramslibrary.h"
#include "platform/gui/gtk/gtkdisplay.h"
#include "platform/gui/gtk/screengrabber.h"
#include "platform/gui/guilibrary.h"
#include "platform/gui/loop/iidletask.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/kernel/systemclock.h"
#include "tests/support/testhome.h"

namespace {

constexpr int kSpeakers = 16;
constexpr uint16_t kServerPorts = kSpeakers + 4, kClientPorts = 4;

/// The run's discovery ports (chosen on first use), 0 when none were free.
uint16_t portBase() {
  static const uint16_t base = privatePortRange(kServerPorts + kClientPorts);
  return base;
}

std::vector<std::string> portEnvironment() {
  return {"ZELNET_PORT_BASE=" + std::to_string(portBase()), "ZELNET_PORT_COUNT=" + std::to_string(kServerPorts),
          "ZELNET_CLIENT_PORT_COUNT=" + std::to_string(kClientPorts)};
}

/// Share of a core the program and the X server take together over
/// measureMs once the program lists speakers speakers (and 1500 ms more,
/// past the subscriptions); -1 when it did not list them in time.
double programCpu(const std::string& home, bool window, int round, int speakers = kSpeakers, int measureMs = 5000) {
  const std::string folder =
      home + "/program-" + std::to_string(round) + (window ? "-window" : "-headless") + "-" + std::to_string(speakers);
  std::filesystem::create_directories(folder + "/runtime");
  std::vector<std::string> env = portEnvironment();
  env.push_back("HOME=" + folder);
  env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
  env.push_back("XDG_RUNTIME_DIR=" + folder + "/runtime");
  if (window) env.push_back("DISPLAY=" + server().display());
  const std::string output = folder + "/output.txt";
  Process program(benchBinPath("dovrin-control"), {}, env, output);
  const double deadline = nowMs() + 60000;
  while (countIn(output, "available:") < speakers && nowMs() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (countIn(output, "available:") < speakers) return -1;
  // Past the subscriptions, the window's first frames and the start-up's
  // settling timers.
  std::this_thread::sleep_for(std::chrono::milliseconds(speakers == 0 ? 4000 : 1500));
  const double c0 = program.cpuMs() + serverCpuMs(), t0 = nowMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(measureMs));
  const double share = (program.cpuMs() + serverCpuMs() - c0) / (nowMs() - t0);
  program.stop(SIGTERM);
  return share;
}

/// count plindors of the bench's models on the bench's ports, each with a
/// settings folder below home; killed when the list goes.
std::vector<std::unique_ptr<Process>> startSpeakers(const std::string& home, int count) {
  std::vector<std::unique_ptr<Process>> speakers;
  const char* models[] = {"QV410", "KR7", "QV470", "QV490", "QV460S"};
  for (int i = 0; i < count; ++i) {
    const std::string folder = home + "/speaker-" + std::to_string(i);
    std::filesystem::create_directories(folder);
    std::vector<std::string> env = portEnvironment();
    env.push_back("APPDATA=" + folder);
    env.push_back("PLINDOR_SERIAL=BENCH-" + std::to_string(i));
    env.push_back("PLINDOR_EXIT_DELAY_MS=0");
    speakers.push_back(
        std::make_unique<Process>(benchBinPath("plindor"), std::vector<std::string>{models[i % 5]}, env, "/dev/null"));
  }
  return speakers;
}

void WindowCpu(benchmark::State& state) {
  if (server().display().empty() || !portBase()) {
    state.SkipWithError(portBase() ? "no Xvfb" : "no free discovery ports");
    return;
  }
  TestHome home("bench-window-cpu");
  const auto speakers = startSpeakers(home.path(), kSpeakers);
  std::vector<double> ours, base, extra, ratios;
  int round = 0;
  for (auto _ : state) {
    const double a = programCpu(home.path(), true, round);
    const double b = programCpu(home.path(), false, round);
    ++round;
    if (a < 0 || b < 0) {
      state.SkipWithError("the program did not list every speaker in time");
      return;
    }
    ours.push_back(a);
    base.push_back(b);
    extra.push_back(a - b);
    if (b > 0) ratios.push_back(a / b);
    state.SetIterationTime(5.0);
  }
  state.counters["window_core"] = median(ours);
  state.counters["headless_core"] = median(base);
  state.counters["window_extra"] = median(extra);
  state.counters["extra_min"] = *std::min_element(extra.begin(), extra.end());
  state.counters["extra_max"] = *std::max_element(extra.begin(), extra.end());
  state.counters["ratio"] = median(ratios);
  state.counters["ratio_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
}

/// The program left alone: with no speaker (nothing happens, so nothing
/// may wake it; goal under 0.1 % of a core with the window) or with one
/// plindor, whose meters stream at the device rate. Window and headless
/// alternate round by round; shares of a core in percent, median and range.
void IdleCpu(benchmark::State& state) {
  if (server().display().empty() || !portBase()) {
    state.SkipWithError(portBase() ? "no Xvfb" : "no free discovery ports");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  TestHome home("bench-idle-cpu");
  const auto speakers = startSpeakers(home.path(), count);
  constexpr int kMeasureMs = 10000;
  std::vector<double> ours, base, ratios;
  int round = 0;
  for (auto _ : state) {
    const double a = programCpu(home.path(), true, round, count, kMeasureMs);
    const double b = programCpu(home.path(), false, round, count, kMeasureMs);
    ++round;
    if (a < 0 || b < 0) {
      state.SkipWithError("the program did not list the speaker in time");
      return;
    }
    ours.push_back(100 * a);
    base.push_back(100 * b);
    if (b > 0) ratios.push_back(a / b);
    state.SetIterationTime(kMeasureMs / 1000.0);
  }
  state.counters["window_pct"] = median(ours);
  state.counters["window_pct_min"] = *std::min_element(ours.begin(), ours.end());
  state.counters["window_pct_max"] = *std::max_element(ours.begin(), ours.end());
  state.counters["headless_pct"] = median(base);
  state.counters["headless_pct_min"] = *std::min_element(base.begin(), base.end());
  state.counters["headless_pct_max"] = *std::max_element(base.begin(), base.end());
  state.counters["ratio"] = median(ratios);
}

/// Watches one pixel of the screen from a thread of its own (its own
/// connection): the time it first differs from the colour it had when armed.
class PixelWatch {
 public:
  PixelWatch(int x, int y) : x_(x), y_(y), thread_([this] { run(); }) {}
  ~PixelWatch() {
    stop_ = true;
    thread_.join();
  }
  /// Starts watching for a change from the pixel's colour now.
  void arm() {
    changedAt_ = -1;
    armed_ = true;
    while (armed_ && !ready_) std::this_thread::yield();
  }
  double changedAt() const { return changedAt_; }
  uint32_t color() const { return color_; }

 private:
  void run() {
    ScreenGrabber screen(server().display().c_str());
    uint32_t from = 0;
    bool watching = false;
    while (!stop_) {
      uint32_t now = 0;
      if (!screen.readPixel(x_, y_, now)) continue;
      color_ = now;
      if (armed_ && !watching) {
        from = now;
        watching = true;
        ready_ = true;
      } else if (watching && now != from) {
        changedAt_ = nowMs();
        watching = false;
        ready_ = false;
        armed_ = false;
      }
    }
  }
  int x_, y_;
  std::atomic<bool> stop_{false}, armed_{false}, ready_{false};
  std::atomic<double> changedAt_{-1};
  std::atomic<uint32_t> color_{0};
  std::thread thread_;
};

/// Time from change() to the watched pixel's change, in ms; -1 on a timeout.
double latency(PixelWatch& watch, const std::function<void()>& change) {
  watch.arm();
  const double t0 = nowMs();
  change();
  RunLoop::instance().runUntil([&] { return watch.changedAt() >= 0; }, 2000);
  return watch.changedAt() >= 0 ? watch.changedAt() - t0 : -1;
}

constexpr int32_t kMeterWidth = 320, kMeterHeight = 40;

/// The speaker's periodic pass as the program runs it: the meter model is
/// polled every 20 ms, and in the pass after a reading came.
class MeterPoll final : public IIdleTask {
 public:
  explicit MeterPoll(MeterDisplayModel* model) : model_(model) {}
  tresult queryInterface(const UID&, void**) override { return kNoInterface; }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  void tick(int32_t) override {
    const int64_t now = SystemClock::now();
    if (now < next_) return;
    next_ = now + 20;
    model_->pollValues();
  }
  int64_t getNextTick() const override { return next_; }
  /// A reading came: the speaker's update runs in the next pass, as after a
  /// meter packet.
  void arrived() { next_ = 0; }

 private:
  MeterDisplayModel* model_;
  int64_t next_ = 0;
};

struct BareArea {
  GtkWidget* window = nullptr;
  GtkWidget* area = nullptr;
  bool lit = false;
  BareArea() {
    window = gtk_window_new();
    area = gtk_drawing_area_new();
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area), kMeterWidth);
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area), kMeterHeight);
    gtk_drawing_area_set_draw_func(
        GTK_DRAWING_AREA(area),
        [](GtkDrawingArea*, cairo_t* cr, int, int, gpointer self) {
          const bool on = static_cast<BareArea*>(self)->lit;
          cairo_set_source_rgb(cr, on ? 0.1 : 0, on ? 0.9 : 0, 0);
          cairo_paint(cr);
        },
        this, nullptr);
    gtk_window_set_child(GTK_WINDOW(window), area);
    gtk_window_present(GTK_WINDOW(window));
  }
  ~BareArea() { gtk_window_destroy(GTK_WINDOW(window)); }
};

void ValueToPixels(benchmark::State& state) {
  if (server().display().empty() || !GtkDisplay::instance().start()) {
    state.SkipWithError("no display");
    return;
  }
  auto model = makeObject<MeterDisplayModel>();
  model->setFlags(MeterModelFlags::kBars);
  model->setChannelCount(1);
  (void)model->setStandardChannelLayout();
  ObjectReference<IParameter> bar = model->createChannel(MeterDisplayModel::kBar);
  FormFactory::instance().registerForm("Meter", [&model] {
    auto* root = new NativeView;
    root->setSize(Rect{0, 0, kMeterWidth, kMeterHeight});
    auto* meter = new LevelMeterDisplay(model.get(), Rect{0, 0, kMeterWidth, kMeterHeight});
    NativeView* view = NativeView::from(meter->getNativeView());
    root->addView(view);
    view->release();
    return root;
  });
  ParamRef(bar.get()).setDisplayNormalized(0.0, false);
  FormWindows::instance().openWindow("Meter");
  GtkViewHost* host = GtkDisplay::instance().getFormPresenter()->findHost("Meter");
  BareArea bare;
  RunLoop& loop = RunLoop::instance();
  loop.runUntil([&] { return host && host->countPaints() > 0 && gtk_widget_get_mapped(bare.area); }, 10000);
  loop.runUntil([] { return false; }, 300);
  int mx = 0, my = 0, bx = 0, by = 0;
  // Inside the bar's strip, past the middle of the scale.
  if (!host || !GtkDisplay::toScreen(host->widget(), kMeterWidth * 0.7, 6, mx, my) ||
      !GtkDisplay::toScreen(bare.area, kMeterWidth * 0.7, 6, bx, by)) {
    state.SkipWithError("the windows are not on screen");
    return;
  }
  // Without a window manager both windows sit at the screen's corner: the
  // bare one is shown only for its own rounds.
  gtk_widget_set_visible(bare.window, FALSE);
  MeterPoll poll(model.get());
  loop.addIdleTask(&poll);
  loop.runUntil([] { return false; }, 200);
  PixelWatch meterWatch(mx, my), bareWatch(bx, by);
  std::vector<double> ours, base, ratios;
  bool high = false;
  for (auto _ : state) {
    high = !high;
    const double a = latency(meterWatch, [&] {
      ParamRef(bar.get()).setDisplayNormalized(high ? 0.95 : 0.0, false);
      poll.arrived();
    });
    gtk_widget_set_visible(bare.window, TRUE);
    loop.runUntil([&] { return gtk_widget_get_mapped(bare.area); }, 2000);
    loop.runUntil([] { return false; }, 100);  // its first frame is on screen
    const double b = latency(bareWatch, [&] {
      bare.lit = !bare.lit;
      gtk_widget_queue_draw(bare.area);
    });
    gtk_widget_set_visible(bare.window, FALSE);
    loop.runUntil([] { return false; }, 100);  // the meter's fall settles, the bare window is gone
    if (a < 0 || b < 0) continue;
    ours.push_back(a);
    base.push_back(b);
    if (b > 0) ratios.push_back(a / b);
    state.SetIterationTime(a / 1e3);
  }
  FormWindows::instance().closeWindow("Meter");
  FormFactory::instance().registerForm("Meter", {});
  RunLoop::instance().removeIdleTask(&poll);
  if (ours.empty()) {
    state.SkipWithError("the pixels never changed");
    return;
  }
  state.counters["value_to_pixels_ms"] = median(ours);
  state.counters["min_ms"] = *std::min_element(ours.begin(), ours.end());
  state.counters["max_ms"] = *std::max_element(ours.begin(), ours.end());
  state.counters["bare_gtk_ms"] = median(base);
  state.counters["ratio"] = median(ratios);
  state.counters["frames_60hz"] = median(ours) / (1000.0 / 60.0);
}

}  // namespace

BENCHMARK(WindowCpu)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(IdleCpu)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ValueToPixels)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runWindowBenchmarks(argc, argv); }
