// The spectrum and sonogram painters: the band tables, bar widths and
// separators, LED segments, the line styles, the waterfall's colour map,
// time axis and strips, and frames or views that do not fit the tables.

#include "dsp/spectrum/spectrumpainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/string.h"
#include "core/text/utf8.h"
#include "dsp/spectrum/bandtable.h"
#include "dsp/spectrum/sonogrampainter.h"
#include "dsp/spectrum/sonogramtimecurve.h"
#include "dsp/spectrum/spectrumframe.h"
#include "dsp/spectrum/spectrumsettings.h"
#include "platform/gui/graphics/color.h"
#include "tests/dsp/viewtesthelpers.h"

namespace {

SpectrumSettings settingsOf(int32_t style) {
  SpectrumSettings s;
  s.style = style;
  s.flags = 0;
  return s;
}

// The four numbers after the call name of a recorded "fillRect l t r b ...".
Rect rectOf(const std::string& call) {
  std::istringstream in(call);
  std::string name;
  Rect r;
  in >> name >> r.left >> r.top >> r.right >> r.bottom;
  return r;
}

// The source rectangle of a recorded "drawImage WxH l t r b ...".
Rect sourceOf(const std::string& call) {
  std::istringstream in(call);
  std::string name, size;
  Rect r;
  in >> name >> size >> r.left >> r.top >> r.right >> r.bottom;
  return r;
}

TEST(BandTable, FixedAndComputedTables) {
  const struct {
    const BandTable& table;
    int32_t count;
    float firstCentre, lastCentre, firstEdge, lastEdge;
  } cases[] = {{BandTable::octave(), 10, 31.5f, 16000, 45, 22400},
               {BandTable::thirdOctave(), 31, 20, 20000, 22.4f, 22400},
               {BandTable::tenthOctave(), 100, 23.4f, 22392.8f, 24.3f, 23182.5f},
               {BandTable::semitone(), 121, 20.59f, 21080.11f, 21.19f, 21697.8f}};
  for (const auto& c : cases) {
    ASSERT_EQ(c.table.count, c.count);
    EXPECT_FLOAT_EQ(c.table.centres[0], c.firstCentre) << c.count;
    EXPECT_FLOAT_EQ(c.table.centres[c.count - 1], c.lastCentre) << c.count;
    EXPECT_FLOAT_EQ(c.table.upperEdges[0], c.firstEdge) << c.count;
    EXPECT_FLOAT_EQ(c.table.upperEdges[c.count - 1], c.lastEdge) << c.count;
    for (int32_t i = 1; i < c.count; ++i) ASSERT_LT(c.table.upperEdges[i - 1], c.table.upperEdges[i]) << i;
  }
  // The A above middle C: band 53, note class 9.
  EXPECT_FLOAT_EQ(BandTable::semitone().centres[53], 439.67f);
  EXPECT_EQ((53 + 4) % 12, 9);
  EXPECT_EQ(&BandTable::forStyle(4), &BandTable::thirdOctave());
  EXPECT_EQ(&BandTable::forStyle(3), &BandTable::semitone());
  EXPECT_EQ(BandTable::forStyle(5).count, 0);
  EXPECT_EQ(BandTable::forStyle(-1).count, 0);
}

TEST(SpectrumPainter, ThirtyOneEqualBarsWithGaps) {
  SpectrumPainter painter(Rect{0, 0, 400, 100});
  painter.setConfig(settingsOf(1));
  painter.equalWidthAndGap = true;
  std::vector<float> levels(31, -40.f);
  RecordingPort rec;
  painter.paint(*rec, SpectrumFrame{levels.data(), nullptr, nullptr, 31});
  std::vector<std::string> bars = rec.callsOf("fillRect");
  ASSERT_EQ(bars.size(), 31u);
  int32_t previousRight = -1;
  for (size_t i = 0; i < bars.size(); ++i) {
    Rect r = rectOf(bars[i]);
    EXPECT_EQ(r.getWidth(), i < 29 ? 12 : 11) << i;
    EXPECT_EQ(r.left, previousRight + 1) << i;  // a gap of one pixel
    EXPECT_EQ(r.top, 48) << i;                  // -40 dB of -84..0 over 100 rows
    previousRight = r.right;
  }
  EXPECT_EQ(previousRight, 400);
  EXPECT_TRUE(rec.callsOf("drawLine").empty());  // gaps instead of separators
}

TEST(SpectrumPainter, SeparatorsFadeWithTheBarWidth) {
  SpectrumPainter painter(Rect{0, 0, 250, 60});
  painter.setConfig(settingsOf(0));
  // (250 / 10) / (500 / 10) x 191.25: float division, not 25 / 50 = 0.
  EXPECT_EQ(painter.separatorColor(10), Color::withAlpha(Color::kBlack, 95));
  std::vector<float> levels(10, -20.f);
  RecordingPort rec;
  painter.paint(*rec, SpectrumFrame{levels.data(), nullptr, nullptr, 10});
  std::vector<std::string> lines = rec.callsOf("drawLine");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_NE(lines[0].find(colorText(Color::withAlpha(Color::kBlack, 95))), std::string::npos) << lines[0];

  painter.scaledGraphicsThreshold = 100;  // bars wider than the threshold's: full strength
  EXPECT_EQ(painter.separatorColor(10), Color::withAlpha(Color::kBlack, 191));
  painter.setConfig(settingsOf(2));
  EXPECT_EQ(painter.separatorColor(100), Color::withAlpha(Color::kBlack, 191));
  EXPECT_EQ(SpectrumPainter::segmentSeparatorColor(4), Color::withAlpha(Color::kBlack, 72));
  EXPECT_EQ(SpectrumPainter::segmentSeparatorColor(8), Color::withAlpha(Color::kBlack, 191));
  EXPECT_EQ(SpectrumPainter::segmentSeparatorColor(1), Color::withAlpha(Color::kBlack, 0));
}

TEST(SpectrumPainter, LevelsPeaksAndStylesThatDrawNothing) {
  SpectrumPainter painter(Rect{0, 0, 250, 60});
  painter.setConfig(settingsOf(0));
  // Above the range: full height; below it: one row at the bottom. Peaks on
  // the range's ends are left out, one inside is drawn.
  std::vector<float> levels(10, -20.f), peaks(10, -30.f);
  levels[0] = 3.f;
  levels[1] = -100.f;
  peaks[0] = 0.f;
  peaks[1] = -84.f;
  RecordingPort rec;
  painter.paint(*rec, SpectrumFrame{levels.data(), peaks.data(), nullptr, 10});
  std::vector<std::string> bars = rec.callsOf("fillRect");
  ASSERT_EQ(bars.size(), 10u);
  EXPECT_EQ(rectOf(bars[0]).top, 0);
  EXPECT_EQ(rectOf(bars[1]).top, 59);
  EXPECT_EQ(rec.callsOf("drawLine").size(), 10u + 8u);

  std::vector<float> many(200, -10.f);
  for (int32_t style : {-1, 7, 8, 9}) {
    painter.setConfig(settingsOf(style));
    RecordingPort none;
    painter.paint(*none, SpectrumFrame{many.data(), nullptr, nullptr, 200});
    EXPECT_TRUE(none.calls().empty()) << style;
  }
}

TEST(SpectrumPainter, FramesLongerThanTheBandTableDrawTheTable) {
  // Values past a table have no band: they are left out, never read against
  // the table (the sanitizers watch the reads).
  std::vector<float> values(400, -30.f);
  const struct { int32_t style, bars; } cases[] = {{0, 10}, {1, 31}, {2, 100}, {3, 121}};
  for (const auto& c : cases) {
    SpectrumPainter painter(Rect{0, 0, 800, 120});
    painter.setConfig(settingsOf(c.style));
    RecordingPort rec;
    painter.paint(*rec, SpectrumFrame{values.data(), values.data(), values.data(), 400});
    EXPECT_EQ(static_cast<int32_t>(rec.callsOf("fillRect").size()), c.bars) << c.style;
    EXPECT_EQ(rec.callsOf("strokePath").size(), 1u) << c.style;  // the average curve
  }
  SpectrumPainter painter(Rect{0, 0, 800, 120});
  painter.setConfig(settingsOf(1));
  RecordingPort rec;
  painter.paint(*rec, SpectrumFrame{values.data(), nullptr, nullptr, -5});
  painter.paint(*rec, SpectrumFrame{nullptr, nullptr, nullptr, 31});
  EXPECT_TRUE(rec.calls().empty());
}

TEST(SpectrumPainter, LedSegmentsLightBelowTheLevel) {
  // Defaults: -84..0 dB in 1 dB segments over 85 rows, one row per segment.
  SpectrumPainter painter(Rect{0, 0, 310, 85});
  painter.setConfig(settingsOf(4));
  RecordingPort background;
  painter.paintBackground(*background);
  ASSERT_NE(painter.getSegmentOnBitmap(), nullptr);
  ASSERT_NE(painter.getSegmentBackgroundBitmap(), nullptr);
  EXPECT_EQ(painter.getSegmentOnBitmap()->getWidth(), 10);
  std::vector<float> levels(31, -90.f);
  levels[0] = -83.4f;
  levels[1] = -83.6f;
  levels[2] = 0.6f;
  levels[3] = -10.f;
  RecordingPort rec;
  painter.paint(*rec, SpectrumFrame{levels.data(), nullptr, nullptr, 31});
  std::vector<std::string> copies = rec.callsOf("drawImage");
  ASSERT_EQ(copies.size(), 31u);
  EXPECT_EQ(sourceOf(copies[0]).top, 84);  // only the bottom segment
  EXPECT_EQ(sourceOf(copies[1]).top, 85);  // none
  EXPECT_EQ(sourceOf(copies[2]).top, 0);   // all 85
  EXPECT_EQ(sourceOf(copies[3]).top, 11);  // the -10 dB segment stays dark

  // A segment size above 10 dB would leave no segment per 10 dB.
  SpectrumSettings wide = settingsOf(4);
  for (float size : {20.f, 0.f, -3.f, std::numeric_limits<float>::quiet_NaN()}) {
    wide.segmentSize = size;
    painter.setConfig(wide);
    EXPECT_EQ(painter.getSegmentSize(), size > 10.f ? 10.f : 1.f) << size;
    RecordingPort again;
    painter.paintBackground(*again);
    EXPECT_NE(painter.getSegmentOnBitmap(), nullptr) << size;
  }
}

TEST(SpectrumPainter, LineStylesShiftAndTilt) {
  SpectrumPainter painter(Rect{0, 0, 84, 84});
  painter.setConfig(settingsOf(5));
  // Tilt 0 still draws 1.5 dB higher: -1.5 dB reaches the top row.
  EXPECT_FLOAT_EQ(painter.getTiltOffset(), -1.5f);
  std::vector<float> levels(4, -1.5f);
  RecordingPort rec;
  painter.paint(*rec, SpectrumFrame{levels.data(), levels.data(), nullptr, 4});
  std::vector<std::string> lines = rec.callsOf("drawLines");
  ASSERT_EQ(lines.size(), 2u);  // levels, then peaks
  EXPECT_EQ(lines[0].rfind("drawLines 168 0 0 0 84 1 0 1 84", 0), 0u) << lines[0];

  // Style 6: the average curve rises 3 dB per octave above minFreq.
  painter.setConfig(settingsOf(6));
  std::vector<float> flat(10, -94.f);
  RecordingPort curve;
  painter.paint(*curve, SpectrumFrame{flat.data(), nullptr, flat.data(), 10});
  std::vector<std::string> curveLines = curve.callsOf("drawLines");
  ASSERT_EQ(curveLines.size(), 1u);
  EXPECT_EQ(curveLines[0].rfind("drawLines 22 0 83 ", 0), 0u) << curveLines[0];
  RecordingPort none;
  painter.paint(*none, SpectrumFrame{flat.data(), nullptr, nullptr, 10});  // no averages
  EXPECT_TRUE(none.calls().empty());
}

TEST(SonogramPainter, ColourMapOverTheLevelRange) {
  SonogramPainter painter;
  const WaterfallColorMap& map = painter.getColorMap();
  const struct {
    float level;
    uint32_t color;
  } cases[] = {{-120, Color::kBlack},
               {-100, Color::kBlack},
               {-90, Color::make(44, 44, 44)},
               {-50, Color::make(44, 44, 214)},
               {-25, Color::make(0, 191, 63)},
               {-3, Color::make(255, 76, 0)},
               {0, Color::make(255, 0, 0)},
               {12, Color::make(255, 0, 0)},
               {std::numeric_limits<float>::quiet_NaN(), Color::kBlack}};
  for (const auto& c : cases) EXPECT_EQ(colorText(map.colorOf(c.level)), colorText(c.color)) << c.level;
  painter.setConfig(settingsOf(7));
  EXPECT_EQ(map.colorOf(-84.f), Color::kBlack);
  EXPECT_EQ(map.colorOf(0.f), Color::make(255, 0, 0));
  EXPECT_GT(Color::red(map.colorOf(-5.f)), 200u);
}

TEST(SonogramPainter, TimeAxisCountsBackFromTheNewestLine) {
  SonogramPainter painter;
  painter.setRect(Rect{0, 0, 200, 200});
  painter.setConfig(settingsOf(7));
  SonogramPainter::TimeCurve& time = painter.getTimeCurve();
  time.setUnits(true);
  EXPECT_NEAR(time.getSpan(), -2.322f, 1e-4);
  EXPECT_EQ(time.getFirst(), -2);
  EXPECT_NEAR(time.getScale(), 0.4307f, 1e-4);
  ASSERT_EQ(time.countMarks(0), 3);
  EXPECT_EQ(time.countMarks(2), 0);
  const double positions[] = {0.139, 0.569, 1.0};
  const char* labels[] = {"-2 s", "-1 s", "0 s"};
  for (int32_t i = 0; i < 3; ++i) {
    double p = 0;
    String label;
    ASSERT_TRUE(time.getMark(p, &label, 0, i));
    EXPECT_NEAR(p, positions[i], 1e-3) << i;
    EXPECT_EQ(toUtf8(label), labels[i]);
  }
  EXPECT_TRUE(painter.flipped);
  EXPECT_EQ(painter.getYSource(), static_cast<IScaleMarks*>(&time));
  // Style 8: time across, the frequency axis up and linear.
  painter.setConfig(settingsOf(8));
  EXPECT_FALSE(painter.isTimeVertical());
  EXPECT_EQ(painter.getXSource(), static_cast<IScaleMarks*>(&time));
  EXPECT_FALSE(painter.getFrequencyAxis()->isLogarithmic());
  // A span no view has: the marks stop at their bound.
  time.setSpan(-1e30f);
  EXPECT_EQ(time.countMarks(1), SonogramPainter::TimeCurve::kMaxMarks);
}

TEST(SonogramPainter, StripsFadeBetweenBinsAndScroll) {
  SonogramPainter painter;
  painter.setRect(Rect{0, 0, 100, 50});
  painter.setConfig(settingsOf(7));
  const WaterfallColorMap& map = painter.getColorMap();
  std::vector<float> levels = {-95, -80, -70, -60, -50, -40, -30, -20, -10, -2};
  RecordingPort rec;
  painter.paint(*rec, SpectrumFrame{levels.data(), nullptr, nullptr, 10});
  EXPECT_EQ(rec.callsOf("drawImageAt").size(), 1u);
  IBitmap* waterfall = painter.getWaterfallBitmap();
  ASSERT_NE(waterfall, nullptr);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(pixelOf(waterfall, i * 10, 49), map.colorOf(levels[i])) << i;
  EXPECT_EQ(pixelOf(waterfall, 99, 49), map.colorOf(-2.f));
  uint32_t between = pixelOf(waterfall, 15, 49), left = map.colorOf(-80.f), right = map.colorOf(-70.f);
  EXPECT_GT(Color::red(between), std::min(Color::red(left), Color::red(right)));
  EXPECT_EQ(pixelOf(waterfall, 50, 48), Color::kBlack);  // the background above
  std::vector<float> quiet(10, -100.f);
  painter.paint(*rec, SpectrumFrame{quiet.data(), nullptr, nullptr, 10});
  EXPECT_EQ(pixelOf(waterfall, 90, 48), map.colorOf(-2.f));  // one line up
  EXPECT_EQ(pixelOf(waterfall, 90, 49), Color::kBlack);

  // Style 9 raises each column by 3 dB per octave.
  SonogramPainter tilted;
  tilted.setRect(Rect{0, 0, 600, 10});
  tilted.setConfig(settingsOf(9));
  EXPECT_NEAR(tilted.getTiltPerPixel(), 0.0498f, 1e-4);
  EXPECT_NEAR(599 * tilted.getTiltPerPixel(), 29.8f, 0.1);
}

TEST(SonogramPainter, TinyViewsKeepTheStripInsideTheBitmap) {
  // A thick strip in a bitmap a few pixels high starts its fade at the
  // pixel beside it: the strip gives up lines rather than read outside.
  const struct {
    Rect rect;
    int32_t style;
    float scale;
    int32_t step;
  } cases[] = {
      {{0, 0, 3, 2}, 7, 2.f, 5}, {{0, 0, 1, 1}, 7, 1.f, 3}, {{0, 0, 2, 4}, 8, 2.f, 9}, {{0, 0, 0, 0}, 9, 1.f, 2}};
  std::vector<float> levels(8, -6.f);
  for (const auto& c : cases) {
    SonogramPainter painter;
    painter.setScaleFactor(c.scale);
    painter.setConfig(settingsOf(c.style));
    painter.setRect(c.rect);
    painter.setLineStep(c.step);
    RecordingPort rec;
    painter.paint(*rec, SpectrumFrame{levels.data(), nullptr, nullptr, 8});
    painter.paint(*rec, SpectrumFrame{levels.data(), nullptr, nullptr, 0});
    IBitmap* waterfall = painter.getWaterfallBitmap();
    ASSERT_NE(waterfall, nullptr);
    const int32_t x = c.style == 8 ? waterfall->getPixelWidth() - 1 : 0;
    const int32_t y = waterfall->getPixelHeight() - 1;
    EXPECT_EQ(pixelOf(waterfall, x, y), Color::kBlack) << c.rect.getWidth();  // the empty frame's strip
  }
}

}  // namespace
