// The crossover display: the level mapping of its curves, which bands it
// draws, its style, and the views it must not paint.

#include "dsp/displays/xoverdisplay.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/signals/message.h"
#include "dsp/curves/eqdisplayrange.h"
#include "tests/appshell/viewtesting.h"
#include "tests/dsp/viewtesthelpers.h"

namespace {

// A crossover whose bands answer fixed levels; a band may fail to compute.
class FakeCrossover : public Object, public ICrossoverCurveSource {
 public:
  FakeCrossover(float minLevel, float maxLevel) { range.minLevel = minLevel, range.maxLevel = maxLevel; }
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<ICrossoverCurveSource>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  const EqDisplayRange& getDisplayRange() const override { return range; }
  float getBandFreq(int32_t) const override { return 1000.f; }
  int32_t getBandFilterCode(int32_t) const override { return 0; }
  bool isBandActive(int32_t band) const override { return active[band & 1]; }
  bool getBandResponse(float* values, int32_t band, int32_t count) override {
    if (!computes[band & 1]) return false;
    for (int32_t i = 0; i < count; ++i) values[i] = i == 0 ? level[band & 1] : level[band & 1] - 48.f * i / count;
    return true;
  }
  EqDisplayRange range;
  bool active[2] = {true, true};
  bool computes[2] = {true, true};
  float level[2] = {0.f, -12.f};
};

// The calls that draw a curve (the axes draw lines, boxes and text).
std::vector<std::string> curveCalls(INativeView* view) {
  std::vector<std::string> out;
  for (const std::string& c : recordedCalls(view))
    if (c.rfind("strokePath", 0) == 0 || c.rfind("fillPath", 0) == 0) out.push_back(c);
  return out;
}

TEST(XOverDisplay, LevelsMapFromTheFirstSourcesRange) {
  auto first = makeObject<FakeCrossover>(-48.f, 0.f);
  auto second = makeObject<FakeCrossover>(-30.f, 12.f);
  ViewOf<XOverDisplay> view(Rect{0, 0, 100, 60});
  view.control->addSource(first.get());
  view.control->addSource(second.get());  // keeps -48..0
  first->active[1] = false;
  std::vector<std::string> calls = curveCalls(view.native);
  ASSERT_EQ(calls.size(), 2u);  // one curve per source: its active bands summed
  // -48..0 raised to -48..+6: 6 dB headroom over the pass band.
  auto rowOf = [](float dB) { return -2.f + 64.f * (6.f - dB) / 54.f + 0.5f; };
  std::vector<PointF> p = pathPoints(calls[0]);
  ASSERT_EQ(p.size(), 100u);
  EXPECT_FLOAT_EQ(p[0].y, rowOf(0.f));
  EXPECT_NEAR(p[50].y, rowOf(-24.f), 1e-3);
  std::vector<PointF> second0 = pathPoints(calls[1]);
  EXPECT_NEAR(second0[0].y, rowOf(-12.f), 1e-3);                  // 0 + -12 dB
  EXPECT_NE(calls[0].find("#868686FF 1"), std::string::npos);     // before attaching: grey, width 1
  EXPECT_NE(view.control->colorOf(1), view.control->colorOf(0));  // each output its own colour
  EXPECT_NE(calls[1].find(colorText(view.control->colorOf(1))), std::string::npos) << calls[1];
}

TEST(XOverDisplay, SkipsBandsThatAreOffOrCannotBeComputed) {
  auto source = makeObject<FakeCrossover>(-48.f, 0.f);
  ViewOf<XOverDisplay> view(Rect{0, 0, 50, 40});
  view.control->addSource(source.get());
  source->active[0] = false;
  source->computes[1] = false;  // never the other band's values again
  EXPECT_TRUE(curveCalls(view.native).empty());
  source->active[0] = true;
  EXPECT_EQ(curveCalls(view.native).size(), 1u);

  view.native->setSize(Rect{0, 0, 0, 40});  // no width: nothing to paint
  EXPECT_TRUE(recordedCalls(view.native).empty());
}

TEST(XOverDisplay, StyleAndCurveMessages) {
  auto source = makeObject<FakeCrossover>(-48.f, 0.f);
  ViewOf<XOverDisplay> view(Rect{0, 0, 30, 40});
  view.control->addSource(source.get());
  view.native->style().setValue("curveWeight", "2.7");
  view.native->style().setValue("curveColor", "#FF8000");
  view.native->style().setValue("fillEqCurvePaths", "1");
  view.native->style().setValue("opacity", "0.5");
  NativeView* window = new NativeView;
  window->makeWindow();
  window->addView(view.native);
  std::vector<std::string> calls = curveCalls(view.native);
  ASSERT_EQ(calls.size(), 2u);  // fill and line of the source's curve
  EXPECT_NE(calls[0].find("#FF80000F"), std::string::npos) << calls[0];
  EXPECT_NE(calls[1].find("#FF80007F 2"), std::string::npos) << calls[1];  // whole units only

  int before = view.native->countInvalidations();
  Message changed(CString("curveChanged"));
  source->signal(changed);
  EXPECT_EQ(view.native->countInvalidations(), before + 1);
  window->release();

  // A clone keeps the sources and the style but observes nothing itself.
  auto clone = adoptReference(static_cast<XOverDisplay*>(view.control->clone()));
  EXPECT_EQ(clone->countSources(), 1);
  EXPECT_EQ(clone->getCurveStyle().weight, 2.f);
}

}  // namespace
