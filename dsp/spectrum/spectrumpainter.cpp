/*
 * Turns spectrum frames into bars, LED columns, filled line traces or an average curve, and draws
 * the grid, background and keyboard that go with them. setConfig reduces the level and frequency
 * ranges to scale factors, which the painting routines apply to each value; paint then picks a
 * routine by style number. Several of those factors include the view's size, so the rectangle has
 * to be set before setConfig. The LED style copies from bitmaps that paintBackground builds on
 * demand, so paint shows no segments until that has run.
 */
#include "dsp/spectrum/spectrumpainter.h"

#include <algorithm>
#include <cmath>

#include "appshell/views/visualstyle.h"
#include "dsp/spectrum/bandtable.h"
#include "dsp/spectrum/cubicspline.h"
#include "dsp/spectrum/spectrumframe.h"
#include "dsp/spectrum/spectrumsettings.h"
#include "dsp/styles/linebatch.h"
#include "dsp/styles/pixelmath.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/igraphicspath.h"

namespace {

using PixelMath::roundToPixel;
using PixelMath::truncToPixel;

constexpr float kLog2Of1000 = 9.965784f;
// A segment size above 10 dB leaves no segment per 10 dB to highlight.
constexpr float kMaxSegmentSize = 10.f;
// Levels of a wild range would make millions of sub-pixel segments.
constexpr int32_t kMaxSegments = 4096;
// At this width the a / 40 and a / 120 in paintKeyboard just reach their upper limits of 30 and 10
// pixels.
constexpr int32_t kKeyboardBitmapWidth = 1200;
constexpr int32_t kSemitoneBands = 121;

int32_t clampTo(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Black with alpha factor x 191.25, limited to 0..255 and truncated (NaN: 0).
uint32_t blackWith(double factor) {
  double a = factor * 191.25;
  uint32_t alpha = !(a > 0) ? 0u : (a >= 255.0 ? 255u : static_cast<uint32_t>(a));
  return Color::withAlpha(Color::kBlack, alpha);
}

// The process-wide batches of the line styles, made on first use.
LineBatch& levelsBatch() {
  // One batch serves all painters, so a routine sets the colour before adding lines and flushes
  // before it returns; lines left behind would come out in the next caller's port and colour.
  static LineBatch batch;
  return batch;
}
LineBatch& peaksBatch() {
  static LineBatch batch;
  return batch;
}
LineBatch& averagesBatch() {
  static LineBatch batch;
  return batch;
}
LineBatch& curveBatch() {
  static LineBatch batch;
  return batch;
}

// A path through (x, spline(x)) for x = 0, 3, 6, ... up to width, stroked.
void strokeSpline(IGraphics& port, CubicSpline& spline, int32_t width, const Pen& pen) {
  // An empty spline has nothing to evaluate. Otherwise solve must come before evaluate, as the
  // points alone do not define the curve between them. The steps of 3 end at the last multiple
  // within the width: 99 for a width of 100.
  if (spline.countPoints() == 0) return;
  (void)spline.solve();
  auto path = adoptReference(GetGraphicsHelper()->createPath(0));
  if (!path) return;
  for (int32_t x = 0; x <= width; x += 3) {
    PointF p{static_cast<float>(x), static_cast<float>(spline.evaluate(x))};
    if (x == 0)
      path->moveTo(p);
    else
      path->lineTo(p);
  }
  port.strokePath(path.get(), pen);
}

}  // namespace

SpectrumPainter::SpectrumPainter(const Rect& rect)
    : GraphStyle(rect, nullptr, nullptr),
      frameColor(Color::kBlack),
      fillColor(Color::kBlack),
      altFillColor(Color::kBlack),
      backgroundColor(Color::kBlack),
      peakColor(Color::kBlack),
      averageColor(Color::kBlack),
      segmentOffColor(Color::kBlack),
      segmentOffHighlightColor(Color::kBlack),
      segmentOnColor(Color::kBlack),
      segmentOnHighlightColor(Color::kBlack),
      segmentAverageCurveColor(Color::kBlack),
      whiteNoteTopColor(Color::kBlack),
      whiteNoteMiddleColor(Color::kBlack),
      whiteNoteBottomColor(Color::kBlack),
      blackNoteTopColor(Color::kBlack),
      blackNoteBottomColor(Color::kBlack),
      curveColor(Color::kBlack),
      sideColor(Color::kBlack),
      frequencyAxis_(makeObject<FrequencyAxis>(true, false)),
      dbAxis_(makeObject<DbAxis>()),
      log2Min_(std::log2(20.f)),
      logScale_(1.f / (std::log2(20000.f) - log2Min_)) {
  // The base is built before the axis members exist, so it starts with null sources and gets the
  // axes here.
  setXSource(frequencyAxis_.get());
  setYSource(dbAxis_.get());
}

SpectrumPainter::~SpectrumPainter() {
  // Members are destroyed before the base, so the base is detached from the axes while they are
  // still alive.
  setXSource(nullptr);
  setYSource(nullptr);
}

void SpectrumPainter::setRect(const Rect& r) { rect = r; }

// Zero, negative, infinite and NaN factors become 1, because the factor is passed straight to
// createBitmap.
void SpectrumPainter::setScaleFactor(float scale) { scaleFactor_ = std::isfinite(scale) && scale > 0.f ? scale : 1.f; }

int32_t SpectrumPainter::rowOf(float v) const {
  // levelScale_ is negative, so the highest level lands on row 0 and lower levels further down.
  // With -90 to 0 dB and 300 rows, -30 dB gives -30 x (-1 / 90) x 300 = row 100. The result is not
  // limited to the view.
  return roundToPixel((static_cast<double>(v) - levelMax_) * levelScale_ * height());
}

// The lower limit is applied last, so a view of height 0 gives row 0 and not -1.
int32_t SpectrumPainter::clampedRowOf(float v) const { return std::max(0, std::min(rowOf(v), height() - 1)); }

int32_t SpectrumPainter::columnOf(float f, int32_t w) const {
  // Clamping comes before the logarithm, so frequencies outside the range collapse onto the first
  // or last column. A NaN passes both comparisons and is caught on the next line. For 20 to 20000
  // Hz over 1000 columns, 200 Hz is a third of the way: column 333.
  float clamped = f < minFreq_ ? minFreq_ : (f > maxFreq_ ? maxFreq_ : f);
  if (std::isnan(clamped)) clamped = minFreq_;
  double x = (std::log2(clamped) - log2Min_) * w * logScale_;
  return truncToPixel(std::max(0.0, x) + 0.5);
}

int32_t SpectrumPainter::boundedCount(const SpectrumFrame& frame, const BandTable& table) {
  // Missing levels count as no bands, and a negative count is raised to 0, so callers can index
  // the frame and the table with one loop bound.
  if (!frame.levels) return 0;
  return std::max(0, std::min(frame.count, table.count));
}

uint32_t SpectrumPainter::separatorColor(int32_t bars) const {
  if (bars <= 0) return blackWith(1.0);
  // Float division: the bar width against the threshold's bar width.
  const double perBar = static_cast<double>(width()) / bars;
  // The bar count cancels out for styles 0, 1 and 4: the factor is the view's width over the
  // threshold. A width of 300 against 600 gives 0.5, hence alpha 95. Style 3 first takes 3 pixels
  // off the bar width, so bars of 3 pixels or less get a fully transparent separator.
  const double thresholdPerBar = static_cast<double>(scaledGraphicsThreshold) / bars;
  double c = 1.0;
  if (style_ == 0 || style_ == 1 || style_ == 4)
    c = std::min(1.0, perBar / thresholdPerBar);
  else if (style_ == 3)
    c = std::min(1.0, (perBar - 3.0) * 1.5 / thresholdPerBar);
  return blackWith(c);
}

// Separators fade as segments shrink: a height of 8 gives 8 x 0.155 - 0.24 = 1, a height of 4
// gives 0.38, and below about 1.5 pixels the factor is negative and the line is fully transparent.
uint32_t SpectrumPainter::segmentSeparatorColor(double segH) { return blackWith(segH < 8 ? segH * 0.155 - 0.24 : 1.0); }

// --- configuration -------------------------------------------------------------------

void SpectrumPainter::readStyle(const IVisualStyle* visualStyle) {
  VisualStyle style(visualStyle);
  // The order matters, since colours read earlier are the defaults of later ones: fillColor feeds
  // altFillColor and the white notes, frameColor feeds averageColor and curveColor, and curveColor
  // feeds sideColor.
  fillColor = style.getColor("fft.fillColor", fillColor);
  altFillColor = style.getColor("alt.fillColor", fillColor);
  frameColor = style.getColor("fft.frameColor", frameColor);
  backgroundColor = style.getColor("displayback", backgroundColor);
  peakColor = style.getColor("fft.peakColor", Color::kWhite);
  averageColor = style.getColor("fft.avgColor", frameColor);
  curveColor = style.getColor("fft.curveColor", frameColor);
  sideColor = style.getColor("fft.sideColor", curveColor);
  curvePenSize = style.getMetric("fft.curvePenSize", curvePenSize);
  segmentOffColor = style.getColor("segment.offColor", 0xFF3F3318u);
  segmentOffHighlightColor = style.getColor("segment.offHighlightColor", 0xFF484541u);
  segmentOnColor = style.getColor("segment.onColor", 0xFFC49442u);
  segmentOnHighlightColor = style.getColor("segment.onHighlightColor", 0xFF89CCCBu);
  segmentAverageCurveColor = style.getColor("segment.avgCurveColor", Color::kWhite);
  whiteNoteTopColor = style.getColor("whiteNoteTopColor", fillColor);
  whiteNoteMiddleColor = style.getColor("whiteNoteMiddleColor", fillColor);
  whiteNoteBottomColor = style.getColor("whiteNoteBottomColor", fillColor);
  blackNoteTopColor = style.getColor("blackNoteTopColor", Color::kBlack);
  blackNoteBottomColor = style.getColor("blackNoteBottomColor", Color::kBlack);
  backgroundImage_.assign(style.getImage("backimage"));
  overlayImage_.assign(style.getImage("overlayImage"));
  embeddedScale = style.getMetric("embeddedScale", 0.f) != 0.f;
  equalWidthAndGap = style.getMetric("equalWidthAndGap", 0.f) != 0.f;
  frequencyAxis_->setUnits(style.getMetric("freqCurve.appendUnits", 1.f) != 0.f);
  dbAxis_->setUnits(style.getMetric("magCurve.appendUnits", 1.f) != 0.f);
  scaledGraphicsThreshold =
      truncToPixel(style.getMetric("useScaledGraphicsThreshold", static_cast<float>(scaledGraphicsThreshold)));
  read(visualStyle);
}

// Stores the width and height inside the tilt factors and the label margin, so it has to run again
// after the rectangle changes size.
void SpectrumPainter::setConfig(const SpectrumSettings& s) {
  style_ = s.style;
  sonogram_ = style_ > 6;
  // With the flag set, levels keep their previous mapping to rows while the dB axis below still
  // takes the new range.
  if ((s.flags & SpectrumSettings::kKeepLevelMapping) == 0) {
    levelMin_ = s.minLevel;
    levelMax_ = s.maxLevel;
    // An empty range would divide by zero; a scale of 0 puts every level on row 0 instead.
    levelScale_ = s.minLevel == s.maxLevel ? 0.f : 1.f / (s.minLevel - s.maxLevel);
  }
  peakLines_ = s.peakLines > 0.f;
  dbAxis_->setRange(s.minLevel, s.maxLevel);
  dbAxis_->setWideTicks(style_ == 4);

  // Logarithmic positions need 0 < min < max: another range keeps the old.
  const bool validRange = s.minFreq > 0.f && s.maxFreq > s.minFreq && std::isfinite(s.maxFreq);
  // log2Min_ and logScale_ derive from the range and must change together with it. This has to
  // happen before the tilt factors are computed, as they use both.
  if (validRange && (s.minFreq != minFreq_ || s.maxFreq != maxFreq_)) {
    minFreq_ = s.minFreq;
    maxFreq_ = s.maxFreq;
    log2Min_ = std::log2(minFreq_);
    logScale_ = 1.f / (std::log2(maxFreq_) - log2Min_);
    (void)frequencyAxis_->setRange(minFreq_, maxFreq_);
  }
  // The shift in dB at the left edge. It is chosen so that the rise of s.tilt per octave cancels
  // out at 1000 Hz, where a constant 1.5 dB remains. From 20 Hz that is 5.64 octaves, so a tilt of
  // 3 starts at 1.5 - 16.9 = -15.4 dB.
  const float g = 1.5f - (kLog2Of1000 - log2Min_) * s.tilt;

  if (style_ == 4) {
    float size = s.segmentSize;
    // The negated test also catches NaN. The size must stay positive because it is a divisor here
    // and in the segment painting.
    if (!(size > 0.f)) size = 1.f;
    if (size > kMaxSegmentSize) size = kMaxSegmentSize;
    segmentSize_ = size;
    // Half the height of one segment: -90 to 0 dB in steps of 3 makes 31 segments, so 310 rows
    // give 10 / 2 = 5.
    labelMarginY = truncToPixel(height() / ((levelMax_ - levelMin_) / segmentSize_ + 1.0)) / 2;
    // Clearing the background is what makes the next paintBackground build the segment bitmaps
    // again for the new range and size.
    segmentBackground_.reset();
  }

  const int32_t w = width(), h = height();
  // The width is a divisor below; without one the previous tilt factors stay.
  if (w <= 0) return;
  if (style_ == 5) {
    tiltOffset_ = levelScale_ * g * h;
    tiltSlope_ = -levelScale_ * s.tilt * h / (logScale_ * w);
  } else {
    tiltOffset_ = 0.f;
    // logScale_ x w is the width of one octave in pixels, so this is a fixed 3 dB per octave. With
    // 90 dB over 300 rows, a trace rises 10 rows for each octave to the right.
    tiltSlope_ = -3.f * levelScale_ * h / (logScale_ * w);
  }
}

// --- painting ------------------------------------------------------------------------

void SpectrumPainter::paint(IGraphics& port, const SpectrumFrame& frame) {
  // Levels are required even for style 6, which reads only the averages.
  if (!frame.levels) return;
  switch (style_) {
    case 0:
    case 1:
    case 2:
    case 3:
      paintBars(port, frame);
      break;
    case 4:
      paintLeds(port, frame);
      break;
    case 5:
      paintLines(port, frame);
      break;
    case 6:
      paintAverageCurve(port, frame);
      break;
    default:
      break;  // none, and the waterfalls, which are the sonogram painter's
  }
}

void SpectrumPainter::paintBars(IGraphics& port, const SpectrumFrame& frame) {
  const BandTable& table = BandTable::forStyle(style_);
  const int32_t n = boundedCount(frame, table);
  if (n <= 0) return;
  const int32_t W = width(), H = height();
  const Pen peakPen(peakColor, 1.f), gapPen(fillColor, 1.f), separatorPen(separatorColor(n), 1.f);
  const bool useGaps = style_ == 2 ? false : (equalWidthAndGap || W > scaledGraphicsThreshold);
  const bool equalWidths = equalWidthAndGap && n == kLedBands;
  const int32_t bw = (W - n - 1) / n;
  const int32_t rem = (W - n) % n;
  // The same height formula as in paintKeyboard, so the bars know where the keys begin: a width of
  // 800 reserves the lowest 20 rows. The two must be changed together.
  const int32_t kb = n == kSemitoneBands ? H - clampTo(W / 40, 7, 30) : H;
  const bool gapLines = useGaps && kb < H;
  int32_t right = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t left = i == 0 ? 0 : right + (useGaps ? 1 : 0);
    if (equalWidths)
      right = (i + 1) * (bw + 1) + std::min(i, rem);
    else
      right = i < n - 1 ? columnOf(table.upperEdges[i]) : W;
    // The row is at most H - 1, so a band at or below the lowest level still shows one row of
    // colour.
    const int32_t y = clampedRowOf(frame.levels[i]);
    // Bands below the lowest frequency all end at column 0 and are skipped here.
    if (right > 1) {
      // Closes the one-pixel gap behind the keyboard, starting at the bar's top if that lies lower
      // than the keys.
      if (gapLines) port.drawLine(Point{left - 1, std::max(y, kb)}, Point{left - 1, H}, gapPen);
      uint32_t color = fillColor;
      if (style_ == 2 && i % 2 == 0) color = altFillColor;
      // The index is counted as in paintKeyboard, where (i + 4) % 12 == 0 is the first key of an
      // octave: bands 8, 20, 32 and so on.
      if (style_ == 3 && (i + 4) % 12 == 0) color = altFillColor;
      port.fillRect(Rect{left, y, right, H}, Brush(color));
      if (!useGaps) port.drawLine(Point{right - 1, y}, Point{right - 1, kb}, separatorPen);
    }
    if (frame.peaks && right > 1) {
      const float peak = frame.peaks[i];
      // Peaks on or beyond the limits are left out, so no line sticks to the top or bottom edge.
      if (levelMin_ < peak && peak < levelMax_) {
        const int32_t py = rowOf(peak);
        port.drawLine(Point{left, py}, Point{useGaps ? right : right - 1, py}, peakPen);
      }
    }
  }
  if (frame.averages) paintBarAverages(port, frame, table, n);
}

void SpectrumPainter::paintBarAverages(IGraphics& port, const SpectrumFrame& frame, const BandTable& table, int32_t n) {
  const int32_t H = height();
  CubicSpline spline;
  int32_t previousX = -1;
  bool first = true;
  auto addBand = [&](int32_t i, float a) {
    const int32_t x = columnOf(table.centres[i]);
    const bool repeated = !first && x == previousX;
    first = false;
    previousX = x;
    // Narrow bands can share a column. Only the first is kept, since a curve y(x) cannot have two
    // values at one x.
    if (repeated) return;
    int32_t y;
    // Averages within 1 dB of the lowest level go 15 rows below the view, so the curve dips out of
    // sight and does not run along the bottom edge.
    if (a < levelMin_ + 1.f)
      y = H + 15;
    else if (a > levelMax_)
      y = 0;
    else
      y = clampedRowOf(a);
    (void)spline.addPoint(CurvePoint{static_cast<double>(x), static_cast<double>(y)});
  };
  if (style_ == 3) {
    // Semitone bands are averaged in threes around i, which smooths the curve and cuts 121 bands
    // to 40 points. The bound n - 1 keeps i + 1 inside the frame.
    for (int32_t i = 1; i < n - 1; i += 3)
      addBand(i, (frame.averages[i - 1] + frame.averages[i] + frame.averages[i + 1]) * 0.333f);
  } else {
    for (int32_t i = 0; i < n; ++i) addBand(i, frame.averages[i]);
  }
  strokeSpline(port, spline, width(), Pen(segmentAverageCurveColor, curvePenSize));
}

void SpectrumPainter::paintLeds(IGraphics& port, const SpectrumFrame& frame) {
  const int32_t n = boundedCount(frame, BandTable::thirdOctave());
  if (n <= 0) return;
  const int32_t W = width(), H = height();
  const float s = segmentSize_;
  const Pen peakPen(peakColor, 1.f), averagePen(segmentAverageCurveColor, curvePenSize),
      separatorPen(separatorColor(n), 1.f);
  // Segments are centred on their levels, so the drawn span reaches half a segment beyond each
  // end. For -90 to 0 dB in steps of 3 it is 1.5 down to -91.5, and 310 rows give 3.33 pixels per
  // dB.
  const float top = levelMax_ + s / 2.f, bottom = levelMin_ - s / 2.f;
  const float pxPerDb = H / (top - bottom);
  const bool useGaps = equalWidthAndGap || W > scaledGraphicsThreshold;
  const int32_t g = useGaps ? 1 : 0;
  const float bw = static_cast<float>(W - (useGaps ? n - 1 : 0)) / n;
  // Null until buildSegmentBitmaps has run, or if the bitmap could not be made; the average curve
  // is still drawn then.
  if (IBitmap* on = segmentOn_.get()) {
    const int32_t onWidth = on->getWidth();
    int32_t right = 0;
    for (int32_t i = 0; i < n; ++i) {
      // With that same example, -10 dB rounds to the segment centred at -9, whose lower edge is
      // -10.5. That lies 12 dB under the top, so the lit part starts at row 40. A level above the
      // top lights the whole column.
      float v = frame.levels[i];
      int32_t y = 0;
      if (!(v > top)) {
        v = std::max(v, bottom);
        // The segment holding v (centred at round(v / s) x s) stays dark.
        if (v != top) y = roundToPixel((top - (std::round(v / s) * s - s / 2.f)) * pxPerDb);
      }
      const int32_t left = i == 0 ? 0 : right + g;
      // Each edge is computed from the index, so rounding does not add up. The formula has to
      // match buildSegmentBitmaps, or lit columns would not cover the unlit ones.
      right = std::min(roundToPixel((i + 1) * bw + i * g), W);
      // The source and target rows are identical, so the lit column is stretched only sideways and
      // its segments stay aligned with the background.
      port.drawImage(on, Rect{0, y, onWidth, H}, Rect{left, y, right, H}, nullptr);
      if (!useGaps) port.drawLine(Point{right - 1, 0}, Point{right - 1, H}, separatorPen);
      if (frame.peaks && right > 1) {
        const float peak = frame.peaks[i];
        if (levelMin_ < peak && peak < levelMax_) {
          const int32_t py = rowOf(peak);
          port.drawLine(Point{left, py}, Point{right, py}, peakPen);
        }
      }
    }
  }
  if (!frame.averages) return;
  CubicSpline spline;
  int32_t previousX = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t x = std::min(truncToPixel((i + 0.5) * (static_cast<double>(W) / n) + 0.5), W);
    if (i > 0 && x == previousX) continue;
    previousX = x;
    const float a = frame.averages[i];
    int32_t y;
    if (a < bottom + 1.f)
      y = H + 15;
    else if (a > top)
      y = 0;
    else
      y = clampTo(roundToPixel((top - a) * pxPerDb), 0, H - 1);
    (void)spline.addPoint(CurvePoint{static_cast<double>(x), static_cast<double>(y)});
  }
  strokeSpline(port, spline, W, averagePen);
}

void SpectrumPainter::paintLines(IGraphics& port, const SpectrumFrame& frame) {
  const int32_t n = frame.count;
  if (n <= 0) return;
  const int32_t W = width(), H = height();
  LineBatch& levels = levelsBatch();
  LineBatch& peaks = peaksBatch();
  LineBatch& averages = averagesBatch();
  levels.setColor(frameColor);
  peaks.setColor(peakColor);
  peaks.setAntialias(true);
  averages.setColor(averageColor);
  averages.setAntialias(true);
  const double bw = static_cast<double>(W) / n;
  const double scaleH = static_cast<double>(levelScale_) * H;
  // The traces begin at column 0 on the row of their first value; a missing array gets row 0,
  // which is not used.
  auto firstPoint = [&](const float* values) {
    return Point{0, values ? clampTo(roundToPixel((values[0] - levelMax_) * scaleH + tiltOffset_), 0, H - 1) : 0};
  };
  Point previousPeak = firstPoint(frame.peaks), previousAverage = firstPoint(frame.averages);
  int32_t tiltTerm = 0;
  double prevX = 0.0;
  // A trace point: the bottom far below the range, the top above it.
  auto traceRow = [&](float p, int32_t right) {
    if (p < levelMin_ - 30.f) return H;
    if (p > levelMax_) return 0;
    // Joined traces take the exact tilt at their own column, while stepped traces share the
    // rounded tilt of the level columns.
    const double t = peakLines_ ? -right * static_cast<double>(tiltSlope_) : tiltTerm;
    return roundToPixel((p - levelMax_) * scaleH + tiltOffset_ + t);
  };
  auto trace = [&](LineBatch& batch, const float* values, Point& previous, int32_t i, int32_t right) {
    if (!values) return;
    const int32_t y = traceRow(values[i], right);
    // Either one connected line through the right ends of the bins, or a separate horizontal dash
    // over each bin.
    if (peakLines_) {
      batch.addOrFlush(port, previous, Point{right, y});
      previous = Point{right, y};
    } else {
      batch.addOrFlush(port, Point{roundToPixel(prevX), y}, Point{right, y});
    }
  };
  for (int32_t i = 0; i < n; ++i) {
    const double xf = prevX + bw;
    // Edges are rounded from the unrounded running position: 100 columns for 3 bins end at 33, 67
    // and 100. The limit W absorbs what the repeated addition may overshoot.
    const int32_t right = std::min(roundToPixel(xf), W);
    const int32_t yl = roundToPixel((frame.levels[i] - levelMax_) * scaleH + tiltOffset_);
    // A run of equal levels keeps the tilt of its first bin.
    if (i > 0 && frame.levels[i] != frame.levels[i - 1]) tiltTerm = roundToPixel(-right * tiltSlope_);
    const int32_t row = clampTo(yl + tiltTerm, 0, H - 1);
    // One vertical line per column down to the bottom. When there are more bins than columns, some
    // bins start and end on the same column and draw nothing.
    for (int32_t x = roundToPixel(prevX); x < right; ++x) levels.addOrFlush(port, Point{x, row}, Point{x, H});
    trace(peaks, frame.peaks, previousPeak, i, right);
    trace(averages, frame.averages, previousAverage, i, right);
    prevX = xf;
  }
  // The levels go out first, so the traces flushed after them lie on top.
  levels.flush(port);
  if (frame.peaks) peaks.flush(port);
  if (frame.averages) averages.flush(port);
}

void SpectrumPainter::paintAverageCurve(IGraphics& port, const SpectrumFrame& frame) {
  const int32_t n = frame.count;
  if (!frame.averages || n <= 0) return;
  const int32_t W = width(), H = height();
  LineBatch& batch = curveBatch();
  batch.setColor(curveColor);
  batch.setAntialias(true);
  const double bw = static_cast<double>(W) / n;
  const double scaleH = static_cast<double>(levelScale_) * H;
  Point previous{0, clampTo(roundToPixel((frame.averages[0] - levelMax_) * scaleH), 0, H - 1)};
  for (int32_t i = 0; i < n; ++i) {
    // Points sit in the middle of their bins: 600 columns for 3 bins give 100, 300 and 500.
    const int32_t x = std::min(truncToPixel((i + 0.5) * bw + 0.5), W);
    const int32_t y = clampTo(roundToPixel((frame.averages[i] - levelMax_) * scaleH - x * tiltSlope_), 0, H - 1);
    batch.addOrFlush(port, previous, Point{x, y});
    previous = Point{x, y};
  }
  // The last bin centre is half a bin short of the edge, so the curve continues level to the full
  // width.
  batch.addOrFlush(port, previous, Point{W, previous.y});
  batch.flush(port);
}

void SpectrumPainter::paintGrid(IGraphics& port) {
  // The LED style gets neither grid, as its segments already divide the view. The horizontal lines
  // are also left out for style 6 and the waterfalls.
  if (style_ != 4) paintXGrid(port, micro);
  if (style_ < 6 && style_ != 4) paintYGrid(port, micro);
  port.frameRect(Rect{0, 0, width(), height()}, Pen(outlineColor, 1.f));
  if (embeddedScale) {
    paintXLabels(port);
    paintYLabels(port);
  }
}

void SpectrumPainter::paintOverlay(IGraphics& port) {
  const int32_t W = width(), H = height();
  const ImageOptions options{1.f, 1};
  if (style_ == 3) {
    const int32_t w1 = std::max(W, 1);
    // A narrow view would leave too few pixels per key, so the keyboard is drawn at a fixed width
    // off screen and scaled down.
    if (w1 > scaledGraphicsThreshold) {
      paintKeyboard(port, W, H);
    } else {
      IGraphicsHelper* helper = GetGraphicsHelper();
      auto bitmap = adoptReference(
          helper->createBitmap(kKeyboardBitmapWidth, std::max(H, 1), IBitmap::kTransparent, scaleFactor_));
      auto keys = bitmap ? adoptReference(helper->createGraphics(bitmap.get())) : ObjectReference<IGraphics>();
      if (keys) {
        paintKeyboard(*keys, kKeyboardBitmapWidth, H);
        // The drawing context is released before its bitmap is used as a source.
        keys.reset();
        const int32_t bh = bitmap->getHeight(), bwidth = bitmap->getWidth();
        // Keeps the bitmap's proportions but takes at least a quarter of the view's height. For a
        // view of 300 x 200, a 1200 x 200 bitmap gives 50 rows, equal to that minimum.
        const int32_t k = std::max(roundToPixel(static_cast<double>(w1) * bh / bwidth), H / 4);
        port.drawImage(bitmap.get(), Rect{0, 0, bwidth, bh}, Rect{0, H - k, W, H}, &options);
      }
    }
  }
  if (IImage* overlay = overlayImage_.get())
    port.drawImage(overlay, Rect{0, 0, overlay->getWidth(), overlay->getHeight()}, Rect{0, 0, W, H}, &options);
}

void SpectrumPainter::paintKeyboard(IGraphics& port, int32_t a, int32_t b) const {
  const BandTable& table = BandTable::semitone();
  // kb is the top of the keys and bb the lower end of the black ones; below bb lies the strip of
  // white keys. A width of 1200 gives b - 30 and b - 10. The limits keep kb above bb at any width.
  const int32_t kb = b - clampTo(a / 40, 7, 30);
  const int32_t bb = b - clampTo(a / 120, 3, 10);
  IGraphicsHelper* helper = GetGraphicsHelper();
  const Brush strip = helper->createGradientBrush(whiteNoteMiddleColor, PointF{0.f, static_cast<float>(bb)},
                                                  whiteNoteBottomColor, PointF{0.f, static_cast<float>(b)});
  const Brush black = helper->createGradientBrush(blackNoteTopColor, PointF{0.f, static_cast<float>(kb)},
                                                  blackNoteBottomColor, PointF{0.f, static_cast<float>(bb)});
  const Brush white = helper->createGradientBrush(whiteNoteTopColor, PointF{0.f, static_cast<float>(kb)},
                                                  whiteNoteMiddleColor, PointF{0.f, static_cast<float>(bb)});
  const Pen keyPen(backgroundColor, 1.f);
  port.fillRect(Rect{0, bb, a, b}, strip);
  int32_t c = 0, d = 0;
  for (int32_t i = 0; i < table.count; ++i) {
    // The table's edges ascend, so c ends as the last band wholly below the range and d as the
    // last one below its upper limit. Adding 1 to d takes in the band that reaches that limit.
    if (table.upperEdges[i] < minFreq_) c = i;
    if (table.upperEdges[i] < maxFreq_) d = i;
  }
  d += 1;
  const int32_t last = std::min(d, kSemitoneBands - 1);
  // The average width of a semitone; the test avoids a division by zero when only one band is in
  // view.
  const double keyWidth = last > c ? static_cast<double>(a) / (last - c) : a;
  // The offset of the line left of a white key that has a black key on its left.
  auto offsetOf = [keyWidth](int32_t k) {
    // Band edges are evenly spaced by semitone, but white keys widen below the black ones. Their
    // dividing lines therefore move left by part of a semitone: with 10 pixels per semitone, key 2
    // moves by 3.
    switch (k) {
      case 2:
        return roundToPixel(keyWidth * 0.31);
      case 4:
        return roundToPixel(keyWidth * 0.68);
      case 7:
        return roundToPixel(keyWidth * 0.28);
      case 9:
        return roundToPixel(keyWidth * 0.5);
      case 11:
        return roundToPixel(keyWidth * 0.73);
      default:
        return 0;
    }
  };
  // Starts one column outside, so that the first white key is filled from column 0.
  int32_t p = -1;
  for (int32_t i = c; i <= last; ++i) {
    const int32_t x = columnOf(table.upperEdges[i], a);
    const int32_t k = (i + 4) % 12;
    if (k == 1 || k == 3 || k == 6 || k == 8 || k == 10) {
      port.fillRect(Rect{p, kb, x + 1, bb}, black);
    } else {
      port.fillRect(Rect{p + 1, kb, x, bb}, white);
      const int32_t o = offsetOf(k);
      // Keys 0 and 5 have no black key on their left, so their line runs the full height; the
      // others start below the black key.
      port.drawLine(Point{p - o, k == 0 || k == 5 ? kb : bb}, Point{p - o, b}, keyPen);
    }
    p = x;
  }
}

void SpectrumPainter::paintBackground(IGraphics& port) {
  if (style_ == 4) {
    // A null background also stands for outdated segments, so this rebuilds the lit column used by
    // paintLeds as well.
    if (!segmentBackground_) buildSegmentBitmaps();
    if (IBitmap* bitmap = segmentBackground_.get())
      port.drawImage(bitmap, Rect{0, 0, bitmap->getWidth(), bitmap->getHeight()}, rect, nullptr);
    return;
  }
  IImage* image = backgroundImage_.get();
  // Waterfalls get a plain colour even when the style has an image.
  if (!image || sonogram_)
    port.fillRect(Rect{0, 0, width(), height()}, Brush(backgroundColor));
  else
    port.drawImage(image, Rect{0, 0, image->getWidth(), image->getHeight()}, rect, nullptr);
}

// --- LED segments --------------------------------------------------------------------

void SpectrumPainter::buildSegmentBitmaps() {
  const int32_t W = width(), H = height();
  const bool useGaps = equalWidthAndGap || W > scaledGraphicsThreshold;
  const int32_t g = useGaps ? 1 : 0;
  const int32_t n = kLedBands;
  const float bw = static_cast<float>(W - (useGaps ? n - 1 : 0)) / n;
  // Bitmaps need at least one pixel each way, even for an empty view or more bands than columns.
  const int32_t wc = std::max(truncToPixel(bw), 1), hc = std::max(H, 1);
  IGraphicsHelper* helper = GetGraphicsHelper();
  segmentOn_ = adoptReference(helper->createBitmap(wc, hc, IBitmap::kOpaque, scaleFactor_));
  if (segmentOn_) paintSegmentColumn(segmentOn_.get(), segmentOnColor, segmentOnHighlightColor, true);
  auto unlit = adoptReference(helper->createBitmap(wc, hc, IBitmap::kOpaque, scaleFactor_));
  if (unlit) paintSegmentColumn(unlit.get(), segmentOffColor, segmentOffHighlightColor, false);
  segmentBackground_ = adoptReference(helper->createBitmap(std::max(W, 1), hc, IBitmap::kOpaque, scaleFactor_));
  if (!segmentBackground_ || !unlit) return;
  auto port = adoptReference(helper->createGraphics(segmentBackground_.get()));
  if (!port) return;
  int32_t right = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t left = i == 0 ? 0 : right + g;
    right = std::min(roundToPixel((i + 1) * bw + i * g), W);
    port->drawImage(unlit.get(), Rect{0, 0, wc, hc}, Rect{left, 0, right, H}, nullptr);
  }
}

void SpectrumPainter::paintSegmentColumn(IBitmap* bitmap, uint32_t normal, uint32_t highlight, bool lit) {
  auto port = adoptReference(GetGraphicsHelper()->createGraphics(bitmap));
  if (!port) return;
  const int32_t w = bitmap->getWidth(), H = height();
  const float s = segmentSize_;
  // With 2 dB segments and an odd maximum, the even levels fall half a segment off, so the column
  // starts with a half segment. Comparing with 0 also covers negative odd values, whose remainder
  // is -1.
  const bool odd = s == 2.f && roundToPixel(levelMax_) % 2 != 0;
  const double count = (static_cast<double>(levelMax_) - levelMin_) / s + 1.0;
  int32_t n = count > kMaxSegments ? kMaxSegments : (count > 0 ? static_cast<int32_t>(std::floor(count)) : 0);
  // At most 10 dB per segment (setConfig), so at least one segment per 10 dB.
  const int32_t per10 = std::max(1, truncToPixel(10.f / s));
  // Shifts the count so that the highlights fall on multiples of 10 dB and not on the top segment.
  // For a maximum of 6 and 2 dB segments, per10 is 5 and phase is 2: i = 3 is highlighted, which
  // is 0 dB, then i = 8 at -10 dB.
  int32_t phase = per10 - roundToPixel(levelMax_ / s);
  const double segH = count > 0 ? H / count : H;
  int32_t m = 0;
  int32_t first = 0;
  const Brush normalBrush(normal), highlightBrush(highlight);
  if (odd) {
    n += 1;
    m = roundToPixel(segH * 0.5);
    if (levelMax_ < 0.f) phase -= 1;
    port->fillRect(Rect{0, 0, w, m}, phase % per10 == 0 ? highlightBrush : normalBrush);
    first = 1;
  }
  const Pen separator(segmentSeparatorColor(segH), 1.f);
  for (int32_t i = first; i < n; ++i) {
    const bool lightUp = (phase + i) % per10 == 0;
    // Normal segments end at a position computed from their index, which corrects rounding left by
    // earlier ones. Highlighted segments are measured from their own top and truncated.
    const int32_t end = lightUp ? truncToPixel(m + segH) : roundToPixel((i + (odd ? 0.5 : 1.0)) * segH);
    port->fillRect(Rect{0, m, w, end}, lightUp ? highlightBrush : normalBrush);
    port->drawLine(Point{0, m}, Point{w, m}, separator);
    m = end;
  }
  // A range that is not a whole number of segments leaves rows at the bottom. With a maximum of 0,
  // 59 dB in 2 dB steps counts 30.5, so in 305 rows the last 5 get a partial segment, coloured as
  // the next in sequence.
  if (m + 1 < H) {
    const int32_t whole = count > kMaxSegments ? kMaxSegments : truncToPixel(count);
    port->fillRect(Rect{0, m, w, H}, (whole + phase) % per10 == 0 ? highlightBrush : normalBrush);
    port->drawLine(Point{w, m}, Point{0, m}, separator);
  } else {
    port->drawLine(Point{w, H - 1}, Point{0, H - 1}, separator);
  }
  if (lit) paintOverlay(*port);
}
