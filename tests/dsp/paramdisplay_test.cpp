// The parameter display base and its tools: the dB axis, the curve path and
// handle painters, and the display's count with its component.

#include "dsp/displays/paramdisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/interpolators/linearinterpolator.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "dsp/displays/curvehandlepainter.h"
#include "dsp/displays/curvepathpainter.h"
#include "dsp/displays/curvestyle.h"
#include "dsp/displays/dbaxis.h"
#include "tests/appshell/viewtesting.h"
#include "tests/dsp/viewtesthelpers.h"

namespace {

// Tests the parts of a parameter display one by one, then the display itself. The axis is read
// through its marks, the painters draw into a RecordingPort whose calls are compared as text, and
// the display is moved between windows while a counter stands in for its component. Expected
// coordinates and colours are exact, so a change to rounding or to the order of drawing shows up
// here.
struct Mark {
  // A fraction of the range, 0 at its minimum; it can exceed 1 for a mark beyond the maximum.
  double position;
  std::string label;
};

// The position starts at -1, which no mark here has, since a failed EXPECT_TRUE still goes on to
// return the Mark.
Mark markOf(const DbAxis& axis, int32_t kind, int32_t index) {
  double position = -1;
  String label;
  EXPECT_TRUE(axis.getMark(position, &label, kind, index));
  return Mark{position, toUtf8(label)};
}

TEST(DbAxis, MarksAndLabelsOverTheRange) {
  auto axis = makeObject<DbAxis>();
  axis->setUnits(true);
  EXPECT_EQ(axis->countMarks(0), 5);  // -24, -12, 0, 12, 24
  // Kind 1 marks lie 6 dB apart: 48 / 6 + 1 = 9, and index 3 is -24 + 18 = -6.
  EXPECT_EQ(axis->countMarks(1), 9);
  EXPECT_EQ(axis->countMarks(2), 0);
  Mark first = markOf(*axis, 0, 0);
  EXPECT_EQ(first.position, 0.0);
  EXPECT_EQ(first.label, "-24 dB");
  const struct {
    int32_t kind, index;
    const char* label;
  } labels[] = {{0, 2, "  0 dB"}, {0, 3, " 12 dB"}, {1, 3, " -6 dB"}};
  // Numbers are padded to three characters, which keeps the labels in line with "-24 dB".
  for (const auto& c : labels) EXPECT_EQ(markOf(*axis, c.kind, c.index).label, c.label);
  double position;
  EXPECT_FALSE(axis->getMark(position, nullptr, 2, 0));
  EXPECT_FALSE(axis->isUnityMark(0, 2));

  // -30..+6: major -24, -12, 0; index 3 takes the entry the walk stopped at.
  axis->setRange(-30.f, 6.f);
  EXPECT_EQ(axis->countMarks(0), 3);
  Mark stopped = markOf(*axis, 0, 3);
  // 42 / 36 is about 1.17: the position isn't held to the range.
  EXPECT_NEAR(stopped.position, (12.0 + 30.0) / 36.0, 1e-6);
  EXPECT_EQ(stopped.label, " 12 dB");

  axis->setUnits(false);
  axis->setRange(-144.f, 144.f);
  EXPECT_EQ(markOf(*axis, 0, 10).label, " 144");
  axis->setWideTicks(true);
  // As many as 12 dB steps give: 288 / 12 + 1.
  EXPECT_EQ(axis->countMarks(1), 25);
  axis->setRange(0.f, 0.f);  // an empty range places every mark at 0
  EXPECT_EQ(axis->getScale(), 0.f);
}

// The style points at this object's own interpolators, so a copy would still point into the
// original.
struct Mappings {
  Core::LinearInterpolator level, pixels;
  CurveStyle style;
  Mappings() {
    level.setRange(-48.f, 0.f, 1.f);
    pixels.setRange(-2.f, 102.f, 1.f);
    // Red is the lowest byte, which is why the recorded text reads #996633 and not #336699.
    style.color = 0xFF336699u;
    style.valueMapping = &level;
    style.pixelMapping = &pixels;
  }
};

TEST(CurvePathPainter, FillAtAnEighthOfTheLineAlpha) {
  Mappings m;
  const float values[] = {0.f, -48.f, std::numeric_limits<float>::quiet_NaN()};
  const struct {
    float opacity;
    bool fill;
    const char* fillColor;
    const char* lineColor;
  } cases[] = {{1.f, true,
                "#996633"
                "1F",
                "#996633FF"},
               {2.f, true,
                "#996633"
                "3F",
                "#996633FF"},
               {0.5f, false, "", "#9966337F"}};
  // Alphas are cut, not rounded: 255 / 8 gives 31, or 1F, and 255 * 0.5 gives 127, or 7F. At
  // opacity 2 the line stops at FF, but the fill still doubles to 3F, so it is worked out before
  // the line's alpha is capped.
  for (const auto& c : cases) {
    m.style.opacity = c.opacity;
    m.style.fill = c.fill;
    RecordingPort rec;
    CurvePathPainter::paint(m.style, *rec, values, 3);
    std::vector<std::string> fills = rec.callsOf("fillPath"), strokes = rec.callsOf("strokePath");
    ASSERT_EQ(fills.size(), c.fill ? 1u : 0u);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_NE(strokes[0].find(c.lineColor), std::string::npos) << strokes[0];
    if (c.fill) {
      EXPECT_NE(fills[0].find(c.fillColor), std::string::npos) << fills[0];
      std::vector<PointF> p = pathPoints(fills[0]);
      ASSERT_EQ(p.size(), 7u);  // (-1, 0 dB), (-1, v0), (0, v0), 2 more, (count + 1, last), (count + 1, 0 dB)
      EXPECT_EQ(p.front().x, -1.f);
      EXPECT_EQ(p.back().x, 4.f);
    }
    // With a fill the stroke's path also begins with the two points at x = -1, so the first value
    // sits at index 2 instead of 0.
    std::vector<PointF> line = pathPoints(strokes[0]);
    // The pixel range ends at -2 and 102, and half a pixel is added: -2 + 0.5 = -1.5 and 102 + 0.5
    // = 102.5.
    EXPECT_EQ(line[c.fill ? 2 : 0].y, -1.5f);   // 0 dB at the top less 1.5
    EXPECT_EQ(line[c.fill ? 3 : 1].y, 102.5f);  // -48 dB at the bottom plus 2.5
    EXPECT_EQ(line[c.fill ? 4 : 2].y, 102.5f);  // NaN at the bottom of the range
  }
  RecordingPort none;
  CurvePathPainter::paint(m.style, *none, values, 0);
  EXPECT_TRUE(none.calls().empty());
}

TEST(CurveHandlePainter, RingAndOutlineByFlags) {
  Core::LinearInterpolator unit, xs, ys;
  xs.setRange(0.f, 100.f, 1.f);
  ys.setRange(0.f, 50.f, 1.f);
  CurveHandlePainter painter;
  RecordingPort before;
  painter.paint(0.5f, 0.5f, *before, 5);
  EXPECT_TRUE(before.calls().empty());  // no mappings yet
  // The vertical pair comes before the horizontal one. Below, 0.25 gives x = 25, and 0.2, counted
  // from the bottom, gives y = 0.8 * 50 = 40.
  painter.setMappings(&unit, &ys, &unit, &xs);
  painter.opacity = 0.5f;
  RecordingPort rec;
  painter.paint(0.25f, 0.2f, *rec, CurveHandlePainter::kOutline);
  painter.paint(0.25f, 0.2f, *rec, CurveHandlePainter::kRing | CurveHandlePainter::kOutline);
  // The boxes reach 3 to each side of (25, 40). Half opacity shows as 7F in the grey calls only;
  // the black ones stay at FF.
  std::vector<std::string> expected = {"fillEllipse 22 37 28 43 #8686867F", "drawEllipse 22 37 28 43 #8686867F 0",
                                       "fillEllipse 22 37 28 43 #000000FF", "fillEllipse 22 37 28 43 #000000FF",
                                       "drawEllipse 22 37 28 43 #000000FF 0"};
  EXPECT_EQ(rec.calls(), expected);
}

// Counts the views its display registers.
class Counter : public Object, public IViewCounter {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IViewCounter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  // Both bases bring the reference counting methods; this sends them to the one count in Object.
  DELEGATE_REFCOUNT(Object)
  void addView(IUnknown*) override { ++views; }
  // Has no floor, so a view removed twice would show as -1.
  void removeView(IUnknown*) override { --views; }
  int views = 0;
};

TEST(ParamDisplay, CountedOnceFromAttachUntilRemovedWithStyleModes) {
  auto counter = makeObject<Counter>();
  // The second style number carries the mode bits; 10 sets micro and passive together.
  ViewOf<ParamDisplay> display(Rect{0, 0, 40, 20}, counter.get(), StyleFlags{16, 10});
  EXPECT_TRUE(display.control->isMicro());
  EXPECT_TRUE(display.control->isPassive());
  NativeView* window = new NativeView;
  window->makeWindow();
  window->addView(display.native);
  EXPECT_EQ(counter->views, 1);
  NativeView* other = new NativeView;
  other->makeWindow();
  other->addView(display.native);  // leaves the first window, joins the second
  // A move has to sign off and on again: 2 would mean a missed removal, 0 a missed registration.
  EXPECT_EQ(counter->views, 1);
  other->removeView(display.native);
  EXPECT_EQ(counter->views, 0);
  window->release();
  other->release();

  // Without a background image the update area is filled with "displayback".
  display.native->style().setValue("displayback", "#204060");
  // Called directly because the display is on no window now; onRemoved below has to balance it.
  display.control->onAttached(0);
  EXPECT_EQ(recordedCalls(display.native), std::vector<std::string>{"fillRect 0 0 40 20 #204060FF"});
  display.control->onRemoved(0);
  EXPECT_EQ(counter->views, 0);
}

}  // namespace
