// links: dsp
//
// A handle drag on the inspector's EQ curve (8 bands, 600 x 220, drawn at
// scale 1 and 2; headless, release build): one mouse-move event of a drag
// (the handler sets the band's frequency and gain, the band model tells the
// display, which computes that band's curve again) and the repaint of the
// whole view that follows (background, grid layer, the faint band curves,
// the filled sum, the numbered handles). Each event is timed alone; reports
// the median and the 95th percentile in ms and both in 60 Hz frames
// (16.7 ms; goal: under one frame at the median, at most two at the 95th
// percentile).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/support/eqbenchbands.h"
#include "dsp/displays/parameqcurvedisplay.h"
#include "dsp/eq/eqbandtype.h"
#include "params/paramslibrary.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/guilibrary.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/viewrenderer.h"
#include "platform/guivalues/mouseevent.h"

namespace {

constexpr int32_t kWidth = 600, kHeight = 220, kEvents = 2000;
constexpr double kFrameMs = 1000.0 / 60.0;

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t at = static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
  return v[at];
}

void BM_HandleDragToRepaint(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0));
  auto bands = makeObject<EqBenchBands>(8);
  const EqBandSettings shipped[] = {{EqBandType::kLowCut, 0.7f, 30, 0},       {EqBandType::kLowShelf, 0.7f, 150, 4},
                                    {EqBandType::kPeaking, 1.4f, 400, -6},    {EqBandType::kPeaking, 2, 2500, 5},
                                    {EqBandType::kHighShelf, 0.7f, 6000, -3}, {EqBandType::kPeaking, 1, 1000, 0},
                                    {EqBandType::kPeaking, 1, 3000, 0},       {EqBandType::kPeaking, 1, 8000, 0}};
  for (int32_t i = 0; i < 8; ++i) bands->bands[static_cast<size_t>(i)] = shipped[i];
  auto* display = new ParamEqCurveDisplay(Rect{0, 0, kWidth, kHeight}, bands.get(), StyleFlags{16, 0});
  NativeView* view = NativeView::from(display->getNativeView());
  NativeView* window = new NativeView;
  window->makeWindow(scale);
  window->addView(view);
  view->release();  // the window holds it
  auto frame = adoptReference(GetGraphicsHelper()->createBitmap(kWidth, kHeight, IBitmap::kOpaque, scale));
  auto port = adoptReference(GetGraphicsHelper()->createGraphics(frame.get()));
  ViewRenderer::renderInto(view, port.get());

  // Press on band 3's handle (400 Hz, -6 dB), then move it back and forth.
  Point handle;
  {
    const float x = display->getPixelXMapping().getValue(display->getFrequencyMapping().getNormalized(400.f));
    const float y = display->getPixelYMapping().getValue(1.f - display->getLevelMapping().getNormalized(-6.f));
    handle = Point{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
  }
  view->mouseDown(MouseEvent(MouseEvent::kPressed, handle, MouseEvent::kPrimaryButton));
  std::vector<double> ms;
  ms.reserve(kEvents);
  int32_t step = 0;
  for (auto _ : state) {
    ms.clear();
    for (int32_t i = 0; i < kEvents; ++i, ++step) {
      const int32_t phase = step % 400;
      const int32_t dx = phase < 200 ? phase : 400 - phase;  // 0..200..0 pixels
      const Point p{handle.x + dx, handle.y + (dx % 60) - 30};
      const auto start = std::chrono::steady_clock::now();
      view->mouseMove(MouseEvent(MouseEvent::kMoved, p, MouseEvent::kPrimaryButton));
      ViewRenderer::renderInto(view, port.get());
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  view->mouseUp(MouseEvent(MouseEvent::kReleased, handle, 0));
  const double median = percentile(ms, 0.5), p95 = percentile(ms, 0.95);
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = p95;
  state.counters["median_frames_60hz"] = median / kFrameMs;
  state.counters["p95_frames_60hz"] = p95 / kFrameMs;
  window->release();
}
BENCHMARK(BM_HandleDragToRepaint)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ParamsLibrary::registerLibrary();
  GuiLibrary::registerLibrary();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
