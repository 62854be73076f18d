// An 8-band EQ (the shipped channel's) and a 16-band EQ drawn into bitmaps
// (and PNG files for review) at two scale factors: at 100 Hz, 1 kHz and
// 10 kHz the sum curve's pixels lie where the engine's response puts them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dsp/displays/curvegrid.h"
#include "dsp/displays/parameqcurvedisplay.h"
#include "dsp/eq/biquadsection.h"
#include "dsp/eq/eqcomponent.h"
#include "params/components/componentfactoryregistry.h"
#include "platform/gui/graphics/color.h"
#include "tests/appshell/viewtesting.h"
#include "tests/dsp/dspcomponenttesting.h"
#include "tests/dsp/fakeeqbands.h"
#include "tests/dsp/viewtesthelpers.h"

namespace {

constexpr int32_t kWidth = 600, kHeight = 200;
constexpr uint32_t kSumColor = Color::make(0, 255, 0);

// The engine's sum of the active bands at frequency f.
float engineSum(IEqBands& bands, double f) {
  float sum = 0.f;
  for (int32_t b = 0; b < bands.countBands(); ++b) {
    if (!bands.isBandActive(b)) continue;
    const EqBandSettings s{bands.getBandType(b), bands.getBandQ(b), bands.getBandFreq(b), bands.getBandGain(b)};
    float v = 0.f;
    EXPECT_TRUE(computeBandResponse(&v, 1, s, static_cast<float>(f), static_cast<float>(2 * f)));
    sum += v;
  }
  return sum;
}

// Renders the display of native on a window of scale and checks the sum
// curve at the three frequencies against the engine.
void checkCurve(NativeView* native, IEqBands& bands, float scale, const std::string& name) {
  native->style().setValue("curveSUM", colorText(kSumColor).c_str());
  NativeView* window = new NativeView;
  window->makeWindow(scale);
  window->addView(native);
  auto bitmap = adoptReference(ViewRenderer::renderToBitmap(native, scale));
  ASSERT_TRUE(bitmap);
  writeViewPngForReview(native, name);
  const EqDisplayRange& range = bands.getDisplayRange();
  for (double f : {100.0, 1000.0, 10000.0}) {
    // The column whose curve value is computed nearest to f, and its own
    // frequency: column i shows fmin x (fmax / fmin)^(i / width).
    const double span = std::log(range.maxFreq / range.minFreq);
    const int32_t column = static_cast<int32_t>(std::lround(kWidth * std::log(f / range.minFreq) / span));
    const double fc = range.minFreq * std::exp(span * column / kWidth);
    const float level = engineSum(bands, fc);
    const double fraction = (level - range.minLevel) / (range.maxLevel - range.minLevel);
    const double row = -2.0 + (1.0 - fraction) * (kHeight + 4) + 0.5;  // the line's centre
    // The greenest pixel of that column.
    const int32_t x = static_cast<int32_t>(column * scale);
    int32_t best = -1, bestGreen = 0;
    for (int32_t y = 0; y < bitmap->getPixelHeight(); ++y) {
      const uint32_t p = pixelOf(bitmap.get(), x, y);
      const int32_t green =
          static_cast<int32_t>(Color::green(p)) - static_cast<int32_t>(std::max(Color::red(p), Color::blue(p)));
      if (green > bestGreen) bestGreen = green, best = y;
    }
    EXPECT_GT(bestGreen, 100) << name << " at " << f;
    EXPECT_NEAR((best + 0.5) / scale, row, 1.5) << name << " at " << f << " Hz: " << level << " dB";
  }
  window->release();
}

TEST(EqDisplayPng, EightBandsOfTheShippedChannel) {
  (void)ComponentFactoryRegistry::instance()->addFactory(CString("DovrinEqComponent"),
                                                         EQComponent::kClassInfo.getFactory());
  auto root = buildShipped("DovrinChannelDSP");
  auto* eq = componentAt<EQComponent>(root.get(), "eq");
  ASSERT_NE(eq, nullptr);
  // Types by their position in the list Peaking, Notch, AllPass, LowShelf,
  // HighShelf, BandPass, LowCut, HighCut.
  const struct {
    int type;
    double freq, q, gain;
  } bands[] = {{6, 30, 0.7, 0}, {3, 150, 0.7, 4}, {0, 400, 1.4, -6}, {0, 2500, 2, 5}, {4, 6000, 0.7, -3}};
  for (int b = 0; b < 8; ++b) {
    const std::string n = std::to_string(b + 1);
    const bool on = b < 5;
    if (on) {
      setFromControl(paramOf(eq, ("eqtype" + n).c_str()), Variant(bands[b].type));
      setFromControl(paramOf(eq, ("eqfreq" + n).c_str()), Variant(bands[b].freq));
      setFromControl(paramOf(eq, ("eqq" + n).c_str()), Variant(bands[b].q));
      setFromControl(paramOf(eq, ("eqgain" + n).c_str()), Variant(bands[b].gain));
    }
    setFromControl(paramOf(eq, ("eqbandon" + n).c_str()), Variant(on ? 1 : 0));
  }
  setFromControl(paramOf(eq, "eqallon"), Variant(1));
  for (float scale : {1.f, 2.f}) {
    auto made = ObjectReference<IUnknown>::adopt(
        eq->createView(CString(kCurveDisplayView), Variant(), Rect{0, 0, kWidth, kHeight}));
    auto native = queryReference<INativeView>(made.get());
    ASSERT_TRUE(native);
    checkCurve(NativeView::from(native.get()), *eq, scale, "eq8-600x200@" + std::to_string(static_cast<int>(scale)));
  }
}

// How far apart two colours are: the largest channel difference.
int32_t distance(uint32_t a, uint32_t b) {
  auto d = [](uint32_t x, uint32_t y) { return std::abs(static_cast<int32_t>(x) - static_cast<int32_t>(y)); };
  return std::max(
      {d(Color::red(a), Color::red(b)), d(Color::green(a), Color::green(b)), d(Color::blue(a), Color::blue(b))});
}

// In its own look (no style given) the sum curve stands out from the grid,
// and the grid's lines stop at every label's backing.
TEST(EqDisplayPng, SumCurveStandsOutAndNoLineCrossesALabel) {
  auto bands = makeObject<FakeEqBands>(4);
  bands->bands[0] = EqBandSettings{EqBandType::kPeaking, 1.f, 1000.f, 6.f};
  for (int32_t i = 1; i < 4; ++i) bands->active[static_cast<size_t>(i)] = false;
  for (float scale : {1.f, 2.f}) {
    ViewOf<ParamEqCurveDisplay> view(Rect{0, 0, kWidth, kHeight}, bands.get(), StyleFlags{16, 0});
    NativeView* window = new NativeView;
    window->makeWindow(scale);
    window->addView(view.native);
    auto bitmap = adoptReference(ViewRenderer::renderToBitmap(view.native, scale));
    ASSERT_TRUE(bitmap);
    writeViewPngForReview(view.native, "eq-look@" + std::to_string(static_cast<int>(scale)));
    // The peak's top at 1 kHz: the curve's pixel there.
    const EqDisplayRange& range = bands->getDisplayRange();
    const int32_t column = static_cast<int32_t>(
        std::lround(kWidth * std::log(1000.0 / range.minFreq) / std::log(range.maxFreq / range.minFreq)));
    const double row = -2.0 + (1.0 - (6.0 - range.minLevel) / (range.maxLevel - range.minLevel)) * (kHeight + 4) + 0.5;
    const uint32_t curve =
        pixelOf(bitmap.get(), static_cast<int32_t>(column * scale), static_cast<int32_t>(row * scale));
    EXPECT_GT(distance(curve, CurveGrid::kLine), 120) << colorText(curve);
    EXPECT_GT(distance(curve, CurveGrid::kZeroLine), 120) << colorText(curve);
    EXPECT_GT(distance(curve, view.control->getBackgroundColor()), 120) << colorText(curve);

    const std::vector<Rect>& boxes = view.control->getGrid().labelBoxes();
    ASSERT_GE(boxes.size(), 6u);  // frequencies and levels
    for (const Rect& box : boxes) {
      // Every pixel of the backing's edge (a line crossing the box would
      // cross its edge) is the backing's colour.
      auto check = [&](int32_t x, int32_t y) {
        const uint32_t p = pixelOf(bitmap.get(), static_cast<int32_t>(x * scale), static_cast<int32_t>(y * scale));
        EXPECT_EQ(p & 0xFFFFFFu, view.control->getBackgroundColor() & 0xFFFFFFu)
            << "label box " << box.left << "," << box.top << " at " << x << "," << y;
      };
      for (int32_t x = box.left; x < box.right; ++x) check(x, box.top), check(x, box.bottom - 1);
      for (int32_t y = box.top; y < box.bottom; ++y) check(box.left, y), check(box.right - 1, y);
    }
    window->release();
  }
}

TEST(EqDisplayPng, SixteenBands) {
  auto bands = makeObject<FakeEqBands>(16);
  // Eight narrow cuts and eight bands of every kind.
  for (int32_t i = 0; i < 8; ++i)
    bands->bands[static_cast<size_t>(i)] = EqBandSettings{EqBandType::kPeaking, 24.f, 60.f * (i + 1) * 3.7f, -9.f};
  const EqBandSettings mixed[] = {{EqBandType::kLowCut, 0.7f, 40, 0},       {EqBandType::kLowShelf, 0.7f, 120, 4},
                                  {EqBandType::kPeaking, 1.5f, 400, -3},    {EqBandType::kPeaking, 4, 1500, 6},
                                  {EqBandType::kNotch, 8, 3000, 0},         {EqBandType::kBandPass, 0.3f, 5000, 0},
                                  {EqBandType::kHighShelf, 0.7f, 7000, -4}, {EqBandType::kHighCut, 0.7f, 18000, 0}};
  for (int32_t i = 0; i < 8; ++i) bands->bands[static_cast<size_t>(8 + i)] = mixed[i];
  bands->active[13] = false;  // the band-pass would hide the rest
  for (float scale : {1.f, 2.f}) {
    ViewOf<ParamEqCurveDisplay> view(Rect{0, 0, kWidth, kHeight}, bands.get(), StyleFlags{16, 0});
    checkCurve(view.native, *bands, scale, "eq16-600x200@" + std::to_string(static_cast<int>(scale)));
  }
}

}  // namespace
