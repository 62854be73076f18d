// links: dsp
//
// A 16-band EQ display of 800 x 300 on a window of scale 2 (1600 x 600
// pixels): the redraw after one band's gain changes (that band's curve
// computed again, then the whole view drawn: background, grid layer, the
// sum of the curves and the handles) against computing all 16 band curves
// again without drawing, in the same run. Prints the time of both and their
// ratio.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/eqbenchbands.h"
#include "bench/support/ratioreporter.h"
#include "core/signals/message.h"
#include "dsp/curves/eqdisplayrange.h"
#include "dsp/curves/iviewcounter.h"
#include "dsp/displays/parameqcurvedisplay.h"
#include "dsp/eq/biquadsection.h"
#include "dsp/eq/eqbandtype.h"
#include "dsp/eq/ieqbands.h"
#include "params/paramslibrary.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/guilibrary.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/viewrenderer.h"

namespace {

constexpr int32_t kBands = 16, kWidth = 800, kHeight = 300;
constexpr float kScale = 2.f;

// The composite EQ's bands: eight narrow cuts and eight bands of every kind.
ObjectReference<EqBenchBands> compositeBands() {
  auto bands = makeObject<EqBenchBands>(kBands);
  for (int32_t i = 0; i < 8; ++i)
    bands->bands[static_cast<size_t>(i)] = EqBandSettings{EqBandType::kPeaking, 24.f, 60.f * (i + 1) * 3.7f, -9.f};
  const EqBandSettings mixed[] = {{EqBandType::kLowCut, 0.7f, 40, 0},       {EqBandType::kLowShelf, 0.7f, 120, 4},
                                  {EqBandType::kPeaking, 1.5f, 400, -3},    {EqBandType::kPeaking, 4, 1500, 6},
                                  {EqBandType::kNotch, 8, 3000, 0},         {EqBandType::kBandPass, 0.3f, 5000, 0},
                                  {EqBandType::kHighShelf, 0.7f, 7000, -4}, {EqBandType::kHighCut, 0.7f, 18000, 0}};
  for (int32_t i = 0; i < 8; ++i) bands->bands[static_cast<size_t>(8 + i)] = mixed[i];
  return bands;
}

// The display on its window and the bitmap a frame is drawn into.
struct Scene {
  ObjectReference<EqBenchBands> bands = compositeBands();
  ParamEqCurveDisplay* display = new ParamEqCurveDisplay(Rect{0, 0, kWidth, kHeight}, bands.get(), StyleFlags{16, 0});
  NativeView* view = NativeView::from(display->getNativeView());
  NativeView* window = new NativeView;
  ObjectReference<IBitmap> frame =
      adoptReference(GetGraphicsHelper()->createBitmap(kWidth, kHeight, IBitmap::kOpaque, kScale));
  ObjectReference<IGraphics> port = adoptReference(GetGraphicsHelper()->createGraphics(frame.get()));
  int32_t band = 0;
  float nudge = 0.5f;

  Scene() {
    window->makeWindow(kScale);
    window->addView(view);
    view->release();  // the window holds it
  }
  ~Scene() { window->release(); }

  // The next band's gain moves by half a dB, as a drag sends it; the band
  // model tells the display.
  void changeNextBand() {
    band = (band + 1) % kBands;
    if (band == 0) nudge = -nudge;
    bands->bands[static_cast<size_t>(band)].gain += nudge;
    bands->bandChanged(band);
  }
};

void BM_RedrawAfterOneBand(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.changeNextBand();
    ViewRenderer::renderInto(scene.view, scene.port.get());
  }
}
BENCHMARK(BM_RedrawAfterOneBand)->Unit(benchmark::kMicrosecond);

void BM_RecomputeAllBands(benchmark::State& state) {
  Scene scene;
  for (auto _ : state)
    for (int32_t b = 0; b < kBands; ++b) scene.changeNextBand();
}
BENCHMARK(BM_RecomputeAllBands)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ParamsLibrary::registerLibrary();
  GuiLibrary::registerLibrary();
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  reporter.printRatios("16 bands, 800 x 300 at scale 2; the redraw after one band against computing all 16",
                       {{"BM_RedrawAfterOneBand", "BM_RecomputeAllBands"}});
  return 0;
}
