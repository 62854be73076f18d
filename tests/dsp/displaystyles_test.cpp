// Scale and graph styles: defaults, opacity, which marks a scale draws, label
// placement, and the line batch that carries the grid lines.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "appshell/views/usercontrol.h"
#include "dsp/displays/dbaxis.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "dsp/styles/graphstyle.h"
#include "dsp/styles/linebatch.h"
#include "dsp/styles/scalestyle.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "tests/appshell/viewtesting.h"
#include "tests/dsp/viewtesthelpers.h"

namespace {

constexpr uint32_t kLightGrey = Color::make(211, 211, 211);

TEST(DisplayStyles, DefaultsWithoutAttributesAndOpacityHalving) {
  ViewOf<UserControl> plain(Rect{0, 0, 10, 10});
  ScaleStyle scale;
  scale.read(plain.control->getVisualStyle());
  EXPECT_EQ(scale.tickColor, kLightGrey);
  EXPECT_EQ(scale.textColor, kLightGrey);
  EXPECT_EQ(scale.hiliteTickColor, kLightGrey);
  EXPECT_EQ(scale.hiliteTextColor, kLightGrey);
  EXPECT_EQ(scale.paddingLeft + scale.paddingTop + scale.paddingRight + scale.paddingBottom, 0);
  EXPECT_FALSE(scale.reducedText);

  GraphStyle graph(Rect{0, 0, 100, 100}, nullptr, nullptr);
  graph.read(plain.control->getVisualStyle());
  EXPECT_EQ(graph.textColor, Color::kWhite);
  EXPECT_EQ(graph.gridColor, Color::kWhite);
  EXPECT_EQ(graph.fineColor, Color::kWhite);
  EXPECT_EQ(graph.labelColumn, GraphStyle::kLeft);

  ViewOf<UserControl> styled(Rect{0, 0, 10, 10});
  styled.native->style().setValue("opacity", "0.5");
  styled.native->style().setValue("gridColor", "#102030");
  styled.native->style().setValue("outlineColor", "#405060");
  GraphStyle half(Rect{0, 0, 100, 100}, nullptr, nullptr);
  half.read(styled.control->getVisualStyle());
  EXPECT_EQ(half.gridColor, Color::make(0x10, 0x20, 0x30, 127));
  EXPECT_EQ(half.fineColor, Color::make(0x10, 0x20, 0x30, 127));
  EXPECT_EQ(half.textColor, Color::make(255, 255, 255, 127));
  EXPECT_EQ(half.outlineColor, Color::make(0x40, 0x50, 0x60, 255));
}

TEST(DisplayStyles, AShortVerticalScaleDrawsOnlyTheLabelledMarks) {
  // 60 pixels over -60..+6: whole dB (66 marks) and the fine marks in range
  // (11) lie too close; the 6 labelled marks -60 ... 0 are drawn, 0 dB in
  // the highlight colour.
  auto model = makeObject<MeterDisplayModel>();
  ScaleStyle scale;
  scale.hiliteTickColor = Color::make(255, 0, 0);
  scale.setMarkSource(model->getScaleCurve());
  RecordingPort rec;
  scale.paintTicks(*rec, Rect{0, 0, 10, 60}, ScaleStyle::kVertical);
  std::vector<std::string> expected = {"drawLine 0 5 9 5 #FF0000FF 1",   "drawLine 0 16 9 16 #D3D3D3FF 1",
                                       "drawLine 0 27 9 27 #D3D3D3FF 1", "drawLine 0 38 9 38 #D3D3D3FF 1",
                                       "drawLine 0 48 9 48 #D3D3D3FF 1", "drawLine 0 59 9 59 #D3D3D3FF 1"};
  EXPECT_EQ(rec.calls(), expected);

  // A long scale steps every whole dB and adds the fine marks at width 2.
  RecordingPort tall;
  scale.paintTicks(*tall, Rect{0, 0, 10, 700}, ScaleStyle::kVertical);
  EXPECT_EQ(tall.callsOf("drawLine ").size(), 66u + 11);  // -60 ... +5, then -60 ... +6
}

TEST(DisplayStyles, ReducedTextDrawsEverySecondLabel) {
  auto model = makeObject<MeterDisplayModel>();
  ViewOf<UserControl> view(Rect{0, 0, 10, 10});
  auto labels = [&](const char* reduced) {
    view.native->style().setValue("scale.reducedtext", reduced);
    ScaleStyle scale;
    scale.read(view.control->getVisualStyle());
    scale.setMarkSource(model->getScaleCurve());
    RecordingPort rec;
    scale.paintLabels(*rec, Rect{0, 0, 40, 600}, 600, ScaleStyle::kVertical);
    return rec.callsOf("drawText");
  };
  std::vector<std::string> all = labels("0"), half = labels("1");
  ASSERT_EQ(all.size(), 11u);  // the fine marks -60 ... +6, each 3 dB at least 27 pixels apart
  EXPECT_EQ(half.size(), 6u);
  EXPECT_NE(all.front().find("\"6\""), std::string::npos);  // top first, right-aligned (2)
  EXPECT_EQ(all.front().back(), '2');
}

TEST(DisplayStyles, GraphLabelsAndGridFromADbAxis) {
  auto axis = makeObject<DbAxis>();  // -24..+24
  ViewOf<UserControl> view(Rect{0, 0, 10, 10});
  view.native->style().setValue("labelY", "2");
  GraphStyle graph(Rect{0, 0, 200, 300}, axis.get(), axis.get());
  graph.read(view.control->getVisualStyle());
  RecordingPort rec;
  graph.paintYLabels(*rec);
  std::vector<std::string> texts = rec.callsOf("drawText");
  ASSERT_FALSE(texts.empty());
  for (const std::string& t : texts) EXPECT_EQ(t.rfind("drawText 167 ", 0), 0u) << t;  // 200 - 30 - 3

  // The x grid: minor lines (kind 1) in the fine colour, major (kind 0) in
  // the grid colour, each set as one aliased line list.
  RecordingPort grid;
  graph.paintXGrid(*grid, false);
  std::vector<std::string> lines = grid.callsOf("drawLines");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("drawLines 14 ", 0), 0u);  // 7 inner minor marks
  EXPECT_EQ(lines[1].rfind("drawLines 6 ", 0), 0u);   // -12, 0, +12
  EXPECT_EQ(grid.calls().front(), "setFlags 1");
}

// Labels are given the width their text needs: cut at a 30-pixel column,
// "-12 dB" read as "2 dB". Each label's box holds its whole text and stays
// inside the graph.
TEST(DisplayStyles, GraphLabelsAreNeverCutToReadAsAnotherValue) {
  auto axis = makeObject<DbAxis>();  // -24..+24
  axis->setUnits(true);
  ViewOf<UserControl> view(Rect{0, 0, 10, 10});
  for (const char* column : {"0", "2"}) {  // left, right
    view.native->style().setValue("labelY", column);
    GraphStyle graph(Rect{0, 0, 200, 300}, axis.get(), axis.get());
    graph.read(view.control->getVisualStyle());
    RecordingPort rec;
    graph.paintYLabels(*rec);
    graph.paintXLabels(*rec);
    std::vector<std::string> texts = rec.callsOf("drawText");
    ASSERT_FALSE(texts.empty());
    bool sawMinus = false;
    for (const std::string& call : texts) {
      int left = 0, top = 0, right = 0, bottom = 0;
      ASSERT_EQ(std::sscanf(call.c_str(), "drawText %d %d %d %d", &left, &top, &right, &bottom), 4) << call;
      const size_t open = call.find('"'), close = call.find('"', open + 1);
      const std::string text = call.substr(open + 1, close - open - 1);
      sawMinus = sawMinus || text.rfind("-12 dB", 0) == 0;
      Rect extent;
      GetGraphicsHelper()->measureText(extent, text, graph.font);
      EXPECT_GE(right - left, extent.getWidth()) << call;
      EXPECT_GE(left, 0) << call;
      EXPECT_LE(right, 200) << call;
    }
    EXPECT_TRUE(sawMinus) << "labelY " << column;
  }
}

TEST(DisplayStyles, ALineBatchThatIsFullTakesNoMoreUntilFlushed) {
  LineBatch batch(4);
  EXPECT_TRUE(batch.addSegment(Point{0, 0}, Point{10, 0}));
  EXPECT_TRUE(batch.addSegment(Point{0, 5}, Point{10, 5}));
  EXPECT_FALSE(batch.addSegment(Point{0, 9}, Point{10, 9}));
  EXPECT_EQ(batch.countPoints(), 4);

  RecordingPort rec;
  batch.setColor(0xFF00FF00u);
  batch.addOrFlush(*rec, Point{0, 9}, Point{10, 9});  // flushes the two, keeps the third
  EXPECT_EQ(batch.countPoints(), 2);
  std::vector<std::string> expected = {"setFlags 1", "drawLines 4 0 0 10 0 0 5 10 5 #00FF00FF 1", "setFlags 0"};
  EXPECT_EQ(rec.calls(), expected);
  batch.flush(*rec);
  batch.flush(*rec);  // empty: draws nothing
  EXPECT_EQ(rec.callsOf("drawLines").size(), 2u);
  EXPECT_EQ(LineBatch::shared().getCapacity(), LineBatch::kCapacity);
}

}  // namespace
