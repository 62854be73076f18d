// A level meter, a crossover display and a dynamics display drawn into
// bitmaps (and PNG files for review) at two sizes and two scale factors,
// with pixels sampled where their layout puts them; and the graphic EQ
// placeholders.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dsp/curves/eqdisplayrange.h"
#include "dsp/displays/curvegrid.h"
#include "dsp/displays/dynamicscurvedisplay.h"
#include "dsp/displays/xoverdisplay.h"
#include "dsp/dynamics/dynamicstype.h"
#include "dsp/geq/geqbanddisplay.h"
#include "dsp/geq/geqcurvedisplay.h"
#include "dsp/meterviews/levelmeterdisplay.h"
#include "params/parameters/paramref.h"
#include "platform/gui/graphics/color.h"
#include "tests/appshell/viewtesting.h"
#include "tests/dsp/viewtesthelpers.h"

namespace {

struct Case {
  int32_t width, height;
  float scale;
};
constexpr Case kCases[] = {{200, 30, 1.f}, {200, 30, 2.f}, {320, 48, 1.f}, {320, 48, 2.f}};

std::string nameOf(const char* what, const Case& c) {
  return std::string(what) + "-" + std::to_string(c.width) + "x" + std::to_string(c.height) + "@" +
         std::to_string(static_cast<int>(c.scale));
}

// The bitmap of a view on a window of scale.
ObjectReference<IBitmap> rendered(NativeView* view, float scale, NativeView*& window) {
  window = new NativeView;
  window->makeWindow(scale);
  window->addView(view);
  return adoptReference(ViewRenderer::renderToBitmap(view, scale));
}

TEST(DisplayPng, LevelMeterBarAndBackground) {
  for (const Case& c : kCases) {
    auto model = makeObject<MeterDisplayModel>();
    model->setChannelCount(1);
    ASSERT_TRUE(model->setStandardChannelLayout());
    auto bar = model->createChannel(MeterDisplayModel::kBar);
    ParamRef(bar.get()).setDisplayNormalized(0.5, false);
    ViewOf<LevelMeterDisplay> meter(model.get(), Rect{0, 0, c.width, c.height});
    NativeView* window = nullptr;
    auto bitmap = rendered(meter.native, c.scale, window);
    ASSERT_TRUE(bitmap);
    writeViewPngForReview(meter.native, nameOf("levelmeter", c));
    EXPECT_EQ(bitmap->getPixelWidth(), static_cast<int32_t>(c.width * c.scale));
    const int32_t y = static_cast<int32_t>(5 * c.scale);
    uint32_t lit = pixelOf(bitmap.get(), static_cast<int32_t>(5 * c.scale), y);  // near the bottom: green
    EXPECT_GT(Color::green(lit), 200u) << nameOf("", c);
    EXPECT_LT(Color::red(lit), 40u) << nameOf("", c);
    uint32_t dark = pixelOf(bitmap.get(), static_cast<int32_t>(0.75 * c.width * c.scale), y);  // above the bar
    EXPECT_EQ(dark, Color::kBlack) << nameOf("", c);
    window->release();
  }
}

// A crossover whose band 0 is flat at -21 dB over -48..+6.
class FlatCrossover : public Object, public ICrossoverCurveSource {
 public:
  FlatCrossover() { range.minLevel = -48.f, range.maxLevel = 6.f; }
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<ICrossoverCurveSource>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  const EqDisplayRange& getDisplayRange() const override { return range; }
  float getBandFreq(int32_t) const override { return 0; }
  int32_t getBandFilterCode(int32_t) const override { return 0; }
  bool isBandActive(int32_t band) const override { return band == 0; }
  bool getBandResponse(float* values, int32_t, int32_t count) override {
    for (int32_t i = 0; i < count; ++i) values[i] = -21.f;
    return true;
  }
  EqDisplayRange range;
};

TEST(DisplayPng, CrossoverCurveAcrossTheMiddle) {
  for (const Case& c : kCases) {
    auto source = makeObject<FlatCrossover>();
    const int32_t height = c.height + 2;  // the line's row: -2 + (height + 4) / 2 + 0.5
    ViewOf<XOverDisplay> view(Rect{0, 0, c.width, height});
    view.control->addSource(source.get());
    NativeView* window = nullptr;
    auto bitmap = rendered(view.native, c.scale, window);
    ASSERT_TRUE(bitmap);
    writeViewPngForReview(view.native, nameOf("xover", c));
    const float row = -2.f + (height + 4) / 2.f + 0.5f;
    const int32_t x = static_cast<int32_t>(c.width / 2 * c.scale);
    uint32_t on = pixelOf(bitmap.get(), x, static_cast<int32_t>(row * c.scale - 0.5f));
    EXPECT_GT(Color::alpha(on), 100u) << nameOf("", c);
    EXPECT_EQ(Color::red(on), Color::red(view.control->colorOf(0))) << nameOf("", c);  // the first output's
    EXPECT_NE(Color::red(pixelOf(bitmap.get(), x, static_cast<int32_t>(4 * c.scale))), Color::red(on)) << nameOf("", c);
    window->release();
  }
}

// A compressor at threshold -20 dB, ratio 4 on -56..0.
class Compressor : public Object, public IDynamicsCurve {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IDynamicsCurve>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  void editGain(bool) override {}
  void editRatio(bool, int32_t) override {}
  void editThreshold(bool, int32_t) override {}
  void editKnee(bool) override {}
  void setGain(float) override {}
  void setRatio(float, int32_t) override {}
  void setThreshold(float, int32_t) override {}
  void setKnee(float) override {}
  float getGain(int32_t) const override { return 0; }
  float getRatio(int32_t) const override { return 4; }
  float getThreshold(int32_t) const override { return -20; }
  float getKnee() const override { return 0; }
  bool isActive() const override { return true; }
  int32_t getDynamicsType() const override { return DynamicsType::kCompressor; }
  float getInputLevel() const override { return -1000; }
  bool hasCombinedHandle() const override { return false; }
  bool hasGainHandle() const override { return false; }
  void getThresholdRange(float& min, float& max) const override { min = -56, max = 0; }
};

TEST(DisplayPng, DynamicsHandleFrameAndBackground) {
  for (const Case& c : kCases) {
    auto source = makeObject<Compressor>();
    const int32_t size = c.height * 3;
    ViewOf<DynamicsCurveDisplay> view(Rect{0, 0, size, size}, source.get(), StyleFlags{16, 0});
    NativeView* window = nullptr;
    auto bitmap = rendered(view.native, c.scale, window);
    ASSERT_TRUE(bitmap);
    writeViewPngForReview(view.native, nameOf("dynamics", c));
    Point handle;
    ASSERT_TRUE(view.control->getHandlePainter().centreOf(36.f / 56.f, 36.f / 56.f, handle));
    auto at = [&](int32_t x, int32_t y) {
      return pixelOf(bitmap.get(), static_cast<int32_t>(x * c.scale), static_cast<int32_t>(y * c.scale));
    };
    EXPECT_EQ(at(handle.x, handle.y), Color::kWhite) << nameOf("", c);  // the threshold handle
    // The frame in the curve views' line colour, the background theirs.
    EXPECT_EQ(at(0, size / 2) & 0xFFFFFFu, CurveGrid::kLine & 0xFFFFFFu) << nameOf("", c);
    EXPECT_EQ(at(size - 6, 6) & 0xFFFFFFu, CurveGrid::kBack & 0xFFFFFFu) << nameOf("", c);
    window->release();
  }
}

// The dynamics view draws the axes of the EQ and crossover views: their
// dark background, lines at round level steps across and up, and labels on
// backings that no line crosses; no label sits on an edge, so the corner
// where both axes start stays clear (two "-48" crowded it).
TEST(DisplayPng, DynamicsAxesAreTheCurveViewsDarkGridWithLabelsClearOfTheCorner) {
  auto source = makeObject<Compressor>();  // threshold range -56 .. 0
  ViewOf<DynamicsCurveDisplay> dynamics(Rect{0, 0, 184, 184}, source.get(), StyleFlags{16, 0});
  RecordingPort grid;
  dynamics.control->paintGrid(*grid);
  EXPECT_EQ(dynamics.control->getBackgroundColor(), CurveGrid::kBack);
  const std::vector<Rect>& boxes = dynamics.control->labelBoxes();
  ASSERT_GE(boxes.size(), 4u) << "both axes are labelled";
  const std::vector<std::string> calls = grid.calls();
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Rect& b = boxes[i];
    EXPECT_FALSE(b.left <= 4 && b.bottom >= 184 - 4) << "a label in the corner";
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      Rect r = b;
      EXPECT_FALSE(r.intersect(boxes[j])) << "labels over each other";
    }
  }
  // Every label's backing comes after every line.
  size_t lastLine = 0, firstLabel = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].rfind("drawLine", 0) == 0) lastLine = i;
    if (calls[i].rfind("drawText", 0) == 0) firstLabel = std::min(firstLabel, i);
  }
  EXPECT_LT(lastLine, firstLabel);
  EXPECT_GE(grid.callsOf("drawLine").size(), 6u) << "levels across and up";
}

// With no style of its own, the dynamics display's grid labels stand out
// from its background enough to be read (they were white on light grey).
TEST(DisplayPng, DefaultDynamicsLabelsAreLegibleOnTheBackground) {
  auto source = makeObject<Compressor>();
  ViewOf<DynamicsCurveDisplay> dynamics(Rect{0, 0, 200, 200}, source.get(), StyleFlags{16, 0});
  RecordingPort grid;
  dynamics.control->paintGrid(*grid);
  std::vector<std::string> labels = grid.callsOf("drawText");
  ASSERT_FALSE(labels.empty());
  for (const std::string& label : labels)
    EXPECT_GE(contrastOf(colorIn(label, label.rfind('"')), dynamics.control->getBackgroundColor()), 4.5) << label;
}

// With no style of its own, the dynamics curve stands out from the
// background it is drawn on (it was grey on light grey).
TEST(DisplayPng, DefaultDynamicsCurveIsVisibleOnTheBackground) {
  auto source = makeObject<Compressor>();
  ViewOf<DynamicsCurveDisplay> dynamics(Rect{0, 0, 200, 200}, source.get(), StyleFlags{16, 0});
  RecordingPort port;
  dynamics.control->paintCurve(*port);
  std::vector<std::string> strokes = port.callsOf("strokePath");
  ASSERT_EQ(strokes.size(), 1u);
  const size_t colour = strokes[0].rfind('#');
  ASSERT_NE(colour, std::string::npos);
  EXPECT_GE(contrastOf(colorIn(strokes[0], colour), dynamics.control->getBackgroundColor()), 3.0) << strokes[0];
}

TEST(GEQPlaceholders, WhiteWithBlackTextAndRedrawnWholeAfterAResize) {
  ViewOf<GEQCurveDisplay> curve(Rect{0, 0, 300, 40});
  std::vector<std::string> calls = recordedCalls(curve.native);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "fillRect 0 0 300 40 #FFFFFFFF");
  EXPECT_EQ(calls[1], "drawText 0 0 300 40 \"This is the GEQ Curve Display\" \"DejaVu Sans\" 12 0 #000000FF 0");
  curve.native->validate();
  curve.native->setSize(Rect{0, 0, 200, 30});
  EXPECT_EQ(curve.native->getInvalidRect(), (Rect{0, 0, 200, 30}));
  ViewOf<GEQBandDisplay> band(Rect{0, 0, 10, 10});
  EXPECT_NE(recordedCalls(band.native)[1].find("This is the GEQ Band Display"), std::string::npos);
  ViewOf<GEQDisplay> base(Rect{0, 0, 10, 10});
  EXPECT_TRUE(recordedCalls(base.native).empty());
}

}  // namespace
