// links: dsp
//
// One 320x40 level meter repainted as at 50 Hz with a new level every frame:
// the cached path (the background and the lit bands rendered once, each
// repaint copies the background and a strip of the bands) against a full
// redraw of the same meter without caches (background, marks, labels and
// bands rendered anew, then the same copies), in the same run. Prints the
// time per repaint of both and their ratio.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/ratioreporter.h"
#include "dsp/meterviews/levelmeterdisplay.h"
#include "dsp/meterviews/meterrendercache.h"
#include "params/parameters/paramref.h"
#include "params/paramslibrary.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/guilibrary.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/viewrenderer.h"

namespace {

constexpr int32_t kWidth = 320, kHeight = 40;

// A one-channel meter with bars and peak-hold lines on a window, and the
// bitmap a frame is drawn into.
struct Scene {
  ObjectReference<MeterDisplayModel> model = makeObject<MeterDisplayModel>();
  ObjectReference<IParameter> bar, peak;
  LevelMeterDisplay* meter = nullptr;
  NativeView* view = nullptr;
  NativeView* window = new NativeView;
  ObjectReference<IBitmap> frame;
  ObjectReference<IGraphics> port;
  int32_t tick = 0;

  explicit Scene(bool cached) {
    model->setFlags(MeterModelFlags::kBars | MeterModelFlags::kPeakLines);
    model->setChannelCount(1);
    (void)model->setStandardChannelLayout();
    bar = model->createChannel(MeterDisplayModel::kBar);
    peak = model->createChannel(MeterDisplayModel::kPeakLine);
    meter = new LevelMeterDisplay(model.get(), Rect{0, 0, kWidth, kHeight});
    view = NativeView::from(meter->getNativeView());
    view->style().setValue("cached", cached ? "1" : "0");
    window->makeWindow(1.f);
    window->addView(view);
    view->release();  // the window holds it
    frame = adoptReference(GetGraphicsHelper()->createBitmap(kWidth, kHeight, IBitmap::kOpaque, 1.f));
    port = adoptReference(GetGraphicsHelper()->createGraphics(frame.get()));
  }
  ~Scene() { window->release(); }

  // The next 20 ms frame's level, as a meter fed by a device moves.
  void nextLevel() {
    double p = 0.5 + 0.45 * std::sin(0.3 * ++tick);
    ParamRef(bar.get()).setDisplayNormalized(p, false);
    ParamRef(peak.get()).setDisplayNormalized(0.95, false);
  }
};

void BM_MeterRepaintCached(benchmark::State& state) {
  Scene scene(true);
  for (auto _ : state) {
    scene.nextLevel();
    ViewRenderer::renderInto(scene.view, scene.port.get());
  }
}
BENCHMARK(BM_MeterRepaintCached);

void BM_MeterRepaintFull(benchmark::State& state) {
  Scene scene(false);
  for (auto _ : state) {
    scene.nextLevel();
    MeterRenderCache::displayCache().clear();
    scene.meter->render();
    ViewRenderer::renderInto(scene.view, scene.port.get());
  }
}
BENCHMARK(BM_MeterRepaintFull);

}  // namespace

int main(int argc, char** argv) {
  ParamsLibrary::registerLibrary();
  GuiLibrary::registerLibrary();
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  reporter.printRatios("cached repaint against a full redraw; goal well below 1",
                       {{"BM_MeterRepaintCached", "BM_MeterRepaintFull"}});
  return 0;
}
