// The dynamics curve display: its geometry through the recording port, the
// handles it hits, drags and the wheel, the level dot, and the ranges and
// sizes it must survive.

#include "dsp/displays/dynamicscurvedisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/signals/message.h"
#include "dsp/dynamics/dynamicscomponent.h"
#include "dsp/dynamics/dynamicstype.h"
#include "platform/gui/views/wheelevent.h"
#include "tests/appshell/viewtesting.h"
#include "tests/dsp/dspcomponenttesting.h"
#include "tests/dsp/viewtesthelpers.h"

namespace {

// A compressor whose values the test sets and whose edits it records.
class FakeCurve : public Object, public IDynamicsCurve, public IViewCounter {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    if (provideInterface<IDynamicsCurve>(this, iid, out) || provideInterface<IViewCounter>(this, iid, out))
      return kResultOk;
    return Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  void editGain(bool begin) override { edits.push_back(begin ? "+gain" : "-gain"); }
  void editRatio(bool begin, int32_t) override { edits.push_back(begin ? "+ratio" : "-ratio"); }
  void editThreshold(bool begin, int32_t) override { edits.push_back(begin ? "+threshold" : "-threshold"); }
  void editKnee(bool) override {}
  void setGain(float v) override { gain = v; }
  void setRatio(float v, int32_t) override { ratios.push_back(v); }
  void setThreshold(float v, int32_t) override { thresholds.push_back(v); }
  void setKnee(float v) override { knee = v; }
  float getGain(int32_t) const override { return gain; }
  float getRatio(int32_t) const override { return ratio; }
  float getThreshold(int32_t) const override { return threshold; }
  float getKnee() const override { return knee; }
  bool isActive() const override { return true; }
  int32_t getDynamicsType() const override { return DynamicsType::kCompressor; }
  float getInputLevel() const override { return level; }
  bool hasCombinedHandle() const override { return false; }
  bool hasGainHandle() const override { return false; }
  void getThresholdRange(float& min, float& max) const override {
    if (!hasRange) return;
    min = rangeMin;
    max = rangeMax;
  }
  void addView(IUnknown*) override { ++views; }
  void removeView(IUnknown*) override { --views; }

  float gain = 0, ratio = 4, threshold = -20, knee = 0, level = -1000, rangeMin = -56, rangeMax = 0;
  bool hasRange = true;
  int views = 0;
  std::vector<std::string> edits;
  std::vector<float> ratios, thresholds;
};

// A 114 x 114 display (the inner rectangle 112 wide: 2 pixels per dB of the
// -56..0 range) on a window.
struct Shown {
  ObjectReference<FakeCurve> curve = makeObject<FakeCurve>();
  ViewOf<DynamicsCurveDisplay> view;
  NativeView* window = new NativeView;
  explicit Shown(int32_t size = 114, StyleFlags style = StyleFlags{16, 0})
      : view(Rect{0, 0, size, size}, curve.get(), style) {}
  ~Shown() { window->release(); }
  void attach(float scale = 1.f) {
    window->makeWindow(scale);
    window->addView(view.native);
  }
  std::vector<PointF> curvePoints() const {
    RecordingPort rec;
    view.control->paintCurve(*rec);
    std::vector<std::string> strokes = rec.callsOf("strokePath");
    return strokes.empty() ? std::vector<PointF>{} : pathPoints(strokes.back());
  }
  void press(Point p, uint32_t keys = MouseEvent::kPrimaryButton) {
    view.native->mouseDown(MouseEvent(MouseEvent::kPressed, p, keys));
  }
  void move(Point p, uint32_t keys = MouseEvent::kPrimaryButton) {
    view.native->mouseMove(MouseEvent(MouseEvent::kMoved, p, keys));
  }
  void release(Point p) { view.native->mouseUp(MouseEvent(MouseEvent::kReleased, p, 0)); }
};

TEST(DynamicsCurveDisplay, CompressorGeometryWithAndWithoutKnee) {
  Shown s;
  s.attach();
  EXPECT_EQ(s.curve->views, 1);
  EXPECT_EQ(s.view.control->getLevelSpan(), -56.f);
  DynamicsCurveDisplay::Points p = s.view.control->getPoints();
  EXPECT_FLOAT_EQ(p.thresholdX, 36.f / 56.f);
  // The right edge: an output of -15 dB (height 1 - 15/56).
  EXPECT_FLOAT_EQ((1.f - p.end.y) * -56.f, -15.f);
  std::vector<PointF> flat = s.curvePoints();
  ASSERT_EQ(flat.size(), 3u);
  const float expected[][2] = {{1, 113}, {73, 41}, {113, 31}};
  for (size_t i = 0; i < flat.size(); ++i) {
    EXPECT_FLOAT_EQ(flat[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(flat[i].y, expected[i][1]) << i;
  }
  EXPECT_EQ(s.view.control->hitTest(Point{73, 41}), DynamicsCurveDisplay::kThreshold);

  // Knee 3 dB: from -23 dB on the unity line to -17 dB on the compressed one
  // (-19.25 dB out), one point per pixel column in between.
  s.curve->knee = 3;
  Message changed(CString("dynamicsChanged"));
  s.curve->signal(changed);
  std::vector<PointF> knee = s.curvePoints();
  ASSERT_EQ(knee.size(), 2u + 10 + 2);
  EXPECT_FLOAT_EQ(knee[1].x, 1 + 2 * 33.f);
  EXPECT_FLOAT_EQ(knee[1].y, 1 + 2 * 23.f);
  EXPECT_FLOAT_EQ(knee[12].x, 1 + 2 * 39.f);
  EXPECT_FLOAT_EQ(knee[12].y, 1 + 2 * 19.25f);
  for (size_t i = 2; i < 12; ++i) {
    EXPECT_GT(knee[i].y, knee[12].y - 0.01f) << i;  // between the two ends
    EXPECT_LT(knee[i].y, knee[1].y + 0.01f) << i;
  }
}

TEST(DynamicsCurveDisplay, RatioDragClampsBetweenAThousandthAndAThousand) {
  const struct {
    int32_t y;
    float ratio;
  } cases[] = {{2, 1.f}, {45, 1000.f}, {300, 1000.f}, {-1000000, 0.001f}};
  for (const auto& c : cases) {
    Shown s;
    s.attach();
    s.press(Point{113, 31});  // the ratio handle at (114, 30.5)
    EXPECT_EQ(s.view.control->getHighlighted(), DynamicsCurveDisplay::kRatio);
    s.move(Point{113, c.y});
    s.release(Point{113, c.y});
    ASSERT_FALSE(s.curve->ratios.empty());
    EXPECT_NEAR(s.curve->ratios.back(), c.ratio, c.ratio * 1e-3) << c.y;
    EXPECT_EQ(s.curve->edits, (std::vector<std::string>{"+ratio", "-ratio"}));
    EXPECT_EQ(s.view.control->getHighlighted(), DynamicsCurveDisplay::kNone);
  }
  Shown above;
  above.attach();
  above.press(Point{113, 31});
  above.move(Point{113, -40});
  EXPECT_LT(above.curve->ratios.back(), 1.f);
}

TEST(DynamicsCurveDisplay, ClicksBesideHandlesOffsetsAndFineMode) {
  Shown s;
  s.attach();
  Point offset;
  EXPECT_EQ(s.view.control->hitTest(Point{20, 100}, &offset), DynamicsCurveDisplay::kThreshold + 0x10000);
  EXPECT_EQ(offset, (Point{20 - 73, 100 - 41}));
  EXPECT_EQ(s.view.control->hitTest(Point{108, 90}), DynamicsCurveDisplay::kRatio + 0x10000);
  EXPECT_EQ(s.view.control->hitTest(Point{1, 113}), DynamicsCurveDisplay::kNone);  // no gain handle
  s.press(Point{1, 113});
  EXPECT_EQ(s.view.native->getMouseHandler(), nullptr);

  // Grabbed beside: the offset is kept, so a move of 11 pixels moves the
  // threshold by 11 pixels of the working width (110 for 56 dB).
  s.press(Point{20, 100});
  s.move(Point{31, 100});
  EXPECT_NEAR(s.curve->thresholds.back(), (1.f - (31.f + 53.f - 2.f) / 110.f) * -56.f, 1e-4);
  // Fine mode from where the modifier is pressed: a twentieth of the move.
  s.move(Point{31, 100}, MouseEvent::kPrimaryButton | 0x8);
  s.move(Point{51, 100}, MouseEvent::kPrimaryButton | 0x8);
  EXPECT_NEAR(s.curve->thresholds.back(), (1.f - (32.f + 53.f - 2.f) / 110.f) * -56.f, 1e-4);
  s.release(Point{51, 100});

  // A fixed offset of 10 up and left of the pointer.
  Shown fixed;
  fixed.view.native->style().setValue("useOffset", "2");
  fixed.attach();
  fixed.press(Point{73, 41});
  fixed.move(Point{50, 60});
  EXPECT_NEAR(fixed.curve->thresholds.back(), (1.f - 38.f / 110.f) * -56.f, 1e-4);
}

TEST(DynamicsCurveDisplay, WheelOverTheThresholdChangesTheKnee) {
  Shown s;
  s.attach();
  WheelEvent up(Point{73, 41}, WheelEvent::kUp), down(Point{73, 41}, WheelEvent::kDown), away(Point{20, 20}, 0);
  EXPECT_TRUE(s.view.control->handleEvent(up));
  EXPECT_FLOAT_EQ(s.curve->knee, 0.3f);
  EXPECT_TRUE(s.view.control->handleEvent(down));
  EXPECT_FLOAT_EQ(s.curve->knee, 0.f);
  EXPECT_FALSE(s.view.control->handleEvent(away));
}

TEST(DynamicsCurveDisplay, LevelDotAndItsClipColour) {
  Shown s;
  s.attach();
  const struct {
    float level;
    const char* color;
  } cases[] = {{-10.f, "#5CC0D0FF"}, {5.f, "#E04040FF"}, {-1000.f, nullptr}, {std::nanf(""), nullptr}};
  for (const auto& c : cases) {
    s.curve->level = c.level;
    std::vector<std::string> dots;
    for (const std::string& call : recordedCalls(s.view.native))
      if (call.rfind("fillEllipse", 0) == 0) dots.push_back(call);
    if (!c.color) {
      EXPECT_TRUE(dots.empty()) << c.level;
      continue;
    }
    ASSERT_EQ(dots.size(), 1u) << c.level;
    EXPECT_NE(dots[0].find(c.color), std::string::npos) << dots[0];
  }
}

TEST(DynamicsCurveDisplay, EmptyRangesNarrowViewsAndPassiveDisplays) {
  // A source that leaves the range untouched: a span of 0, the unity line,
  // no drag, no wheel, no dot, nothing that is not a number.
  Shown empty;
  empty.curve->hasRange = false;
  empty.curve->level = -10;
  ViewOf<DynamicsCurveDisplay> unbound(Rect{0, 0, 114, 114}, empty.curve.get(), StyleFlags{16, 0});
  empty.window->makeWindow();
  empty.window->addView(unbound.native);
  EXPECT_EQ(unbound.control->getLevelSpan(), 0.f);
  for (const std::string& call : recordedCalls(unbound.native)) EXPECT_EQ(call.find("nan"), std::string::npos) << call;
  unbound.native->mouseDown(MouseEvent(MouseEvent::kPressed, Point{57, 57}, MouseEvent::kPrimaryButton));
  EXPECT_EQ(unbound.native->getMouseHandler(), nullptr);
  WheelEvent wheel(Point{113, 1}, WheelEvent::kUp);
  EXPECT_FALSE(unbound.control->handleEvent(wheel));

  // Four pixels wide: a drag maps nothing.
  Shown narrow(4);
  narrow.attach();
  narrow.press(Point{2, 2});
  narrow.move(Point{3, 3});
  narrow.release(Point{3, 3});
  EXPECT_TRUE(narrow.curve->thresholds.empty());
  EXPECT_TRUE(narrow.curve->ratios.empty());

  // A zero-sized display makes no bitmaps and draws only its background.
  Shown none(0);
  none.attach();
  EXPECT_EQ(none.view.control->getCurveBitmap(), nullptr);

  // "CurveSelectDisplay": no grid, handles, frames or mouse.
  Shown passive(114, StyleFlags{16, 10});
  passive.attach();
  EXPECT_EQ(passive.view.control->getGridBitmap(), nullptr);
  passive.press(Point{73, 41});
  EXPECT_EQ(passive.view.native->getMouseHandler(), nullptr);
  EXPECT_EQ(passive.curvePoints().size(), 3u);
  RecordingPort rec;
  passive.view.control->paintCurve(*rec);
  EXPECT_TRUE(rec.callsOf("fillEllipse").empty());
}

TEST(DynamicsCurveDisplay, AKneeWiderThanTheViewDrawsOnlyTheViewsColumns) {
  // A threshold range a thousandth of a dB wide makes a 3 dB knee span
  // thousands of view widths: the curve still has a point per column of
  // the view at most, not one per column of the knee.
  Shown s;
  s.curve->rangeMin = -0.001f;
  s.curve->threshold = 0;
  s.curve->knee = 3;
  ViewOf<DynamicsCurveDisplay> wide(Rect{0, 0, 114, 114}, s.curve.get(), StyleFlags{16, 0});
  s.window->makeWindow();
  s.window->addView(wide.native);
  RecordingPort rec;
  wide.control->paintCurve(*rec);
  std::vector<std::string> strokes = rec.callsOf("strokePath");
  ASSERT_FALSE(strokes.empty());
  std::vector<PointF> points = pathPoints(strokes.back());
  EXPECT_GT(points.size(), 100u);  // the knee crosses the whole view
  EXPECT_LE(points.size(), 114u + 4u);
  for (const PointF& p : points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(DynamicsCurveDisplay, RatiosAndKneesFromADeviceAreDrawnWithinTheDragRanges) {
  // A ratio at or below 0 is drawn as the smallest a drag gives (a slope of
  // 1000, not 1e8), a huge knee as one whose half-width is the whole range:
  // the curve's points stay within the view's width and a slope of 1000 of
  // it (the threshold at -20 dB of -56..0).
  Shown reference;
  reference.curve->ratio = 0.001f;
  reference.attach();
  const DynamicsCurveDisplay::Points steepest = reference.view.control->getPoints();
  constexpr float kReach = 1000.f * 2.f + 2.f;
  const struct { float ratio, knee; } cases[] = {{0.f, 0.f}, {-5.f, 0.f}, {4.f, 1e30f}, {-1.f, 1e30f}};
  for (const auto& c : cases) {
    Shown s;
    s.curve->ratio = c.ratio;
    s.curve->knee = c.knee;
    s.attach();
    const DynamicsCurveDisplay::Points p = s.view.control->getPoints();
    if (c.knee == 0.f) {
      EXPECT_FLOAT_EQ(p.end.y, steepest.end.y) << c.ratio;
    }
    for (PointF point : {p.start, p.kneeStart, p.kneeEnd, p.end}) {
      EXPECT_LE(std::fabs(point.x), 2.f) << c.ratio << " " << c.knee;
      EXPECT_LE(std::fabs(point.y), kReach) << c.ratio << " " << c.knee;
    }
    for (const PointF& point : s.curvePoints()) EXPECT_LE(std::fabs(point.y), 114.f * kReach);
  }
}

TEST(DynamicsCurveDisplay, TheComponentMakesItsDisplays) {
  auto root = buildShipped("DovrinChannelDSP");
  auto* comp = componentAt<DynamicsComponent>(root.get(), "comp");
  ASSERT_TRUE(comp);
  auto made =
      ObjectReference<IUnknown>::adopt(comp->createView(CString("CurveMicroDisplay"), Variant(), Rect{0, 0, 80, 60}));
  auto native = queryReference<INativeView>(made.get());
  ASSERT_TRUE(native);
  auto* display = unknownCast<DynamicsCurveDisplay>(NativeView::from(native.get())->getUserControl());
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->getSource(), static_cast<IDynamicsCurve*>(comp));
  EXPECT_TRUE(display->isMicro());
  EXPECT_EQ(display->getLevelSpan(), -56.f);  // the shipped threshold range -56..0
  NativeView* window = new NativeView;
  window->makeWindow();
  window->addView(NativeView::from(native.get()));
  EXPECT_EQ(comp->countViews(), 1);
  window->release();
  EXPECT_EQ(comp->countViews(), 0);
}

}  // namespace
