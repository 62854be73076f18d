/*
 * Shows a dynamics block's input/output curve and lets its handles be dragged. updateGeometry
 * turns the source's values into fractions of the threshold range, getPoints derives the curve's
 * corners from them, and paintCurve draws these over the grid into a cached bitmap. draw copies
 * that bitmap and adds the moving level dot. A drag runs from hitTest through DragHandler to
 * beginDrag, dragTo and endDrag, which write to the source; its "dynamicsChanged" message then
 * refreshes the geometry. The grid must be rendered before the curve, whose bitmap contains it.
 */
#include "dsp/displays/dynamicscurvedisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "appshell/mouse/mousehandler.h"
#include "appshell/views/visualstyle.h"
#include "core/signals/message.h"
#include "dsp/curves/responsemath.h"
#include "dsp/dynamics/dynamicstype.h"
#include "dsp/styles/pixelmath.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/igraphicspath.h"
#include "platform/gui/views/wheelevent.h"

DEFINE_CLASS(DynamicsCurveDisplay, ParamDisplay, "DynamicsCurveDisplay");

namespace {

// The curve in the EQ view's sum colour: it reads on the dark axes at a
// glance.
constexpr uint32_t kCurveColor = Color::make(0xFF, 0xB8, 0x4D);
constexpr uint32_t kDot = Color::make(0x5C, 0xC0, 0xD0);
constexpr uint32_t kRed = Color::make(0xE0, 0x40, 0x40);
constexpr float kKneeStep = 0.3f;
// While the fine key is held, 20 pixels of travel count as 1.
constexpr float kFineScale = 0.05f;
constexpr uint32_t kFineKey = 0x8;

// The ratios a drag can give, and so the ones the curve is drawn with: a
// device's ratio at or below 0 would make the slope (and the curve's end)
// grow without bound.
constexpr float kMinRatio = 0.001f;
// Since the slope is 1 / ratio, these limits also keep it within 0.001..1000.
constexpr float kMaxRatio = 1000.f;

// The ratio a drag to fraction y gives, against the threshold fraction t.
float ratioFor(float d) {
  // d is one minus the slope: 0.75 gives 1 / 0.25 = 4. Both clamps act before the division, so d
  // at or above 1 yields kMaxRatio instead of dividing by zero or changing sign.
  d = std::min(d, 1.f - 1.f / kMaxRatio);
  return 1.f / (1.f - std::max(d, 1.f - 1.f / kMinRatio));
}

// Tests a square, not a circle: up to r pixels away on each axis, edge included.
bool near(const Point& p, double x, double y, int32_t r) { return std::fabs(p.x - x) <= r && std::fabs(p.y - y) <= r; }

}  // namespace

// Drags one handle of the display from press to release.
class DynamicsCurveDisplay::DragHandler : public UserControl::MouseHandler {
 public:
  DragHandler(DynamicsCurveDisplay* display, int32_t handle, const Point& offset)
      : MouseHandler(display), display_(display), handle_(handle), offset_(offset) {}

  void onBegin() override { display_->beginDrag(handle_, offset_, firstEvent); }
  bool onMove(int32_t) override {
    display_->dragTo(currentEvent);
    return true;
  }
  // Ends the drag whatever the flag says, so the edit opened in onBegin is closed.
  void onRelease(bool) override { display_->endDrag(); }

 private:
  DynamicsCurveDisplay* display_;  // lent: the display tracks the pointer through this handler
  int32_t handle_;
  Point offset_;
};

DynamicsCurveDisplay::DynamicsCurveDisplay() : axis_(makeObject<DbAxis>()) { setBackgroundColor(CurveGrid::kBack); }

DynamicsCurveDisplay::DynamicsCurveDisplay(const Rect& bounds, IDynamicsCurve* source, StyleFlags style)
    : ParamDisplay(bounds, queryReference<IViewCounter>(source).get(), style),
      source_(source),
      axis_(makeObject<DbAxis>()) {
  setBackgroundColor(CurveGrid::kBack);
  // The range comes first, because updateGeometry scales each value by inverseSpan_. updateScales
  // likewise needs the size read below.
  readRange();
  Rect client = getClientRect();
  width_ = client.getWidth();
  height_ = client.getHeight();
  updateScales();
  updateGeometry();
}

// The copy gets an axis of its own. The bitmaps and the observing state are not carried over:
// onAttached registers the copy and renders for it.
DynamicsCurveDisplay::DynamicsCurveDisplay(const DynamicsCurveDisplay& other)
    : ParamDisplay(other),
      source_(other.source_),
      threshold_(other.threshold_),
      slope_(other.slope_),
      gain_(other.gain_),
      knee_(other.knee_),
      kneeA_(other.kneeA_),
      kneeB_(other.kneeB_),
      axis_(makeObject<DbAxis>(*other.axis_)),
      rangeMax_(other.rangeMax_),
      rangeMin_(other.rangeMin_),
      span_(other.span_),
      inverseSpan_(other.inverseSpan_),
      width_(other.width_),
      height_(other.height_),
      scaleFactor_(other.scaleFactor_),
      outlineColor_(other.outlineColor_) {
  // The painter holds pointers to the scales, so they must be set to this object's own scales and
  // not to those of other.
  updateScales();
}

DynamicsCurveDisplay::~DynamicsCurveDisplay() {
  // Covers a display destroyed without onRemoved, which would otherwise stay registered with the
  // source.
  if (observing_) removeObserverOf(source_.get(), this);
}

IUnknown* DynamicsCurveDisplay::makeView(IUnknown* source, const Rect& bounds, int32_t style, int32_t variant) {
  auto curve = queryReference<IDynamicsCurve>(source);
  return handOverNativeView(new (std::nothrow) DynamicsCurveDisplay(
      bounds, curve.get(), StyleFlags{static_cast<uint32_t>(style), static_cast<uint32_t>(variant)}));
}

void DynamicsCurveDisplay::readRange() {
  // A source without a threshold range leaves both untouched: they start at 0.
  float min = 0.f, max = 0.f;
  if (source_) source_->getThresholdRange(min, max);
  rangeMin_ = PixelMath::finiteOr(min, 0.f);
  rangeMax_ = PixelMath::finiteOr(max, 0.f);
  // The span takes the sign of the range's larger side, so that level x inverseSpan_ is positive
  // for levels on that side. For -60..0 the span is -60, and a level of -20 becomes the fraction
  // 1/3.
  span_ = rangeMin_ + rangeMax_ < 0 ? rangeMin_ - rangeMax_ : rangeMax_ - rangeMin_;
  if (!std::isfinite(span_)) span_ = 0.f;
  inverseSpan_ = span_ != 0.f ? 1.f / span_ : 0.f;
  // A tiny span can overflow when inverted. It is then treated like an empty one, with inverse 0.
  if (!std::isfinite(inverseSpan_)) inverseSpan_ = 0.f;
  axis_->setRange(rangeMin_, rangeMax_);
}

int32_t DynamicsCurveDisplay::typeOf() const {
  return source_ ? source_->getDynamicsType() : static_cast<int32_t>(DynamicsType::kCompressor);
}

// Must run whenever width_ or height_ changes, or the handles would be placed for the old size.
void DynamicsCurveDisplay::updateScales() {
  unitScale_.setRange(0.f, 1.f, 1.f);
  xScale_.setRange(0.f, static_cast<float>(width_), 1.f);
  yScale_.setRange(0.f, static_cast<float>(height_), 1.f);
  // The painter is handed fractions already, so both value mappings are the same 0..1 scale. The
  // pairs are passed y first.
  handlePainter_.setMappings(&unitScale_, &yScale_, &unitScale_, &xScale_);
}

void DynamicsCurveDisplay::updateGeometry() {
  if (!source_) return;
  const int32_t type = typeOf();
  // The sign is turned so that positive gain raises the curve when the span is negative: with span
  // -60, a gain of 6 becomes 0.1.
  gain_ = -inverseSpan_ * PixelMath::finiteOr(source_->getGain(0), 0.f);
  threshold_ = inverseSpan_ * PixelMath::finiteOr(source_->getThreshold(2), 0.f);
  float ratio = PixelMath::finiteOr(source_->getRatio(type == DynamicsType::kCompressor ? 2 : 1), 1.f);
  // A ratio of 4 gives slope 0.25. The clamp also keeps a ratio of 0 from dividing by zero.
  slope_ = 1.f / std::clamp(ratio, kMinRatio, kMaxRatio);
  // A knee whose half-width is the whole level range already bends the
  // curve across the view; a wider one from a device is drawn as that.
  knee_ = std::min(-inverseSpan_ * PixelMath::finiteOr(source_->getKnee(), 0.f), 1.f);
  // With these factors d = (x - thresholdX) x kneeA_ + kneeB_ runs from 0 at the knee's start to
  // the root of knee_ at its end. For a knee of 0.04 they are about 2.5 and 0.1, so d ends at 0.2
  // and d x d equals the knee.
  if (knee_ > 0.f) {
    float inverseRoot = ResponseMath::fastInverseSqrt(knee_);
    kneeA_ = 0.5f * inverseRoot;
    kneeB_ = 0.5f * knee_ * inverseRoot;
  } else {
    // A zero or negative knee is stored as 0, which the drawing code takes as a sharp corner; the
    // inverse root is not taken of such a value.
    knee_ = 0.f;
    kneeA_ = kneeB_ = 0.f;
  }
}

// Works in fractions with 0,0 at the bottom left, where T is measured back from the right edge.
// For a compressor with T = 0.5, S = 0.25 and no gain, the corner is at 0.5, 0.5 and the end at 1,
// 0.625.
DynamicsCurveDisplay::Points DynamicsCurveDisplay::getPoints() const {
  const int32_t type = typeOf();
  const float T = threshold_, S = slope_, G = gain_, K = knee_;
  Points p;
  const bool compressor = type == DynamicsType::kCompressor;
  p.thresholdX = compressor || type == DynamicsType::kExpander ? 1.f - T : 0.f;
  const float yT = p.thresholdX + G;
  if (compressor) {
    p.start = PointF{0.f, G};
  } else if (type == DynamicsType::kExpander && S != 0.f) {
    // Where the line of slope S through the threshold point meets the bottom: T = 0.5, S = 2 and
    // no gain give 0.5 x (1 - 0.5) = 0.25. S must not be 0 here, as it divides.
    p.floorX = (1.f - T) * (1.f - 1.f / S) - G / S;
    p.start = PointF{p.floorX, 0.f};
  } else {
    p.start = PointF{0.f, 0.f};
  }
  p.end = compressor ? PointF{1.f, G + S * T + 1.f - T} : PointF{1.f, G + 1.f};
  if (K > 0.f) {
    p.kneeStart = PointF{p.thresholdX - K, G + p.thresholdX - K};
    p.kneeEnd = PointF{1.f - (T - K), 1.f - (T - S * K) + G};
  } else {
    // Both knee points fall on the corner, so the curve becomes two straight pieces.
    p.kneeStart = p.kneeEnd = PointF{p.thresholdX, yT};
  }
  return p;
}

// Leaves one pixel free on each side and turns y over: in a view 202 wide the fraction 0.5 is at 1
// + 0.5 x 200 = 101.
PointF DynamicsCurveDisplay::toPixel(PointF f) const {
  const float w = static_cast<float>(width_ - 2), h = static_cast<float>(height_ - 2);
  return PointF{1.f + f.x * w, 1.f + (1.f - f.y) * h};
}

// Follows the same three pieces that paintCurve draws, so the dot sits on the visible curve; a
// change to the knee formula must be made in both. When a piece has no width, along returns its
// end height instead of dividing by zero.
float DynamicsCurveDisplay::heightAt(float x) const {
  const Points p = getPoints();
  auto along = [x](PointF a, PointF b) { return b.x != a.x ? a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x) : b.y; };
  if (x <= p.kneeStart.x) return along(p.start, p.kneeStart);
  if (x >= p.kneeEnd.x || knee_ <= 0.f) return along(p.kneeEnd, p.end);
  const float d = (x - p.thresholdX) * kneeA_ + kneeB_;
  return x - (1.f - slope_) * d * d + gain_;
}

void DynamicsCurveDisplay::readStyle() {
  VisualStyle style(getVisualStyle());
  int32_t handleSize = PixelMath::truncToPixel(style.getMetric("handleSize", 3.f));
  // Without a size of its own, a selected handle is as large as a plain one.
  int32_t selectedSize = PixelMath::truncToPixel(style.getMetric("selectedSize", static_cast<float>(handleSize)));
  handlePainter_.setSizes(handleSize, selectedSize);
  handlePainter_.opacity = style.getMetric("opacity", 1.f);
  handlePainter_.handleColor = style.getColor("displayHandle", Color::kWhite);
  outlineColor_ = style.getColor("outlineColor", outlineColor_);
}

void DynamicsCurveDisplay::onAttached(int32_t word) {
  // observing_ keeps registration and removal in pairs, even if the view is attached twice.
  if (!observing_ && source_) {
    addObserverOf(source_.get(), this);
    observing_ = true;
  }
  ParamDisplay::onAttached(word);
  Rect client = getClientRect();
  width_ = client.getWidth();
  height_ = client.getHeight();
  if (nativeView) scaleFactor_ = nativeView->getContentScale();
  readStyle();
  updateScales();
  updateGeometry();
  // The grid goes first because renderCurve draws grid_ into its own bitmap.
  renderGrid();
  renderCurve();
}

void DynamicsCurveDisplay::onRemoved(int32_t word) {
  // Both bitmaps are dropped while detached. draw skips its own part without curve_, and
  // onAttached renders them again.
  grid_.reset();
  curve_.reset();
  if (observing_) {
    removeObserverOf(source_.get(), this);
    observing_ = false;
  }
  ParamDisplay::onRemoved(word);
}

void DynamicsCurveDisplay::onSize(const Point& size) {
  ParamDisplay::onSize(size);
  width_ = size.x;
  height_ = size.y;
  // The geometry is kept in fractions and needs no update here; just the pixel scales and the
  // bitmaps depend on the size.
  updateScales();
  renderGrid();
  renderCurve();
  invalidate();
}

void DynamicsCurveDisplay::onDisplayEvent(const ViewEvent& event) {
  if (event.eventType != 0) return;
  float scale = 0;
  // The scale lies in the event's raw bytes, and copying it out avoids any alignment demand. A
  // value that is not finite and positive leaves the old scale in place.
  std::memcpy(&scale, &event.data[0], sizeof scale);
  if (std::isfinite(scale) && scale > 0) scaleFactor_ = scale;
  renderGrid();
  renderCurve();
  invalidate();
}

void DynamicsCurveDisplay::notify(ISubject*, IMessage& message) {
  if (!messageHasId(message, "dynamicsChanged")) return;
  // Geometry before curve, as the drawing reads the stored fractions. The range is not read again
  // here, so the grid stays as it is.
  updateGeometry();
  renderCurve();
  invalidate();
}

void DynamicsCurveDisplay::renderGrid() {
  // Cleared first, so that an early return leaves no outdated grid; the new bitmap is stored once
  // it is fully painted.
  grid_.reset();
  if (isPassive() || width_ <= 0 || height_ <= 0) return;
  IGraphicsHelper* helper = GetGraphicsHelper();
  auto bitmap = adoptReference(helper->createBitmap(width_, height_, IBitmap::kTransparent, scaleFactor_));
  if (!bitmap) return;
  auto port = adoptReference(helper->createGraphics(bitmap.get()));
  if (!port) return;
  paintGrid(*port);
  grid_ = bitmap;
}

// Takes the first step that gives at most five parts: a span of 60 rejects 10 (6 parts) and takes
// 12. Above 300 the step is a quarter of the span.
float DynamicsCurveDisplay::levelStep() const {
  const float span = std::fabs(span_);
  for (float step : {3.f, 6.f, 10.f, 12.f, 20.f, 24.f, 30.f, 60.f})
    if (span / step <= 5.f) return step;
  return span / 4.f;
}

void DynamicsCurveDisplay::paintGrid(IGraphics& port) const {
  // The axes of the EQ and crossover views: quiet lines at the level steps
  // inside the frame across and up, their labels on backings drawn after
  // every line. An input level's label sits right of its line at the bottom
  // edge, an output level's above its line at the left edge; none sits on
  // the edges, so the corners stay clear.
  axes_.clearLabels();
  // The label backings follow this view's background instead of the grid's default colour.
  axes_.back = getBackgroundColor();
  if (width_ <= 2 || height_ <= 2 || !hasRange()) return;
  const float step = levelStep();
  if (!(step > 0.f) || !std::isfinite(step)) return;
  std::vector<float> levels;  // inside the range, from the edge at 0 dB outwards
  const float sign = span_ < 0.f ? -1.f : 1.f;
  // A span of -60 gives -12, -24, -36 and -48. The small margin keeps rounding from adding a line
  // on the far edge, and the cap bounds the list.
  for (float level = step; level < std::fabs(span_) - 0.001f && levels.size() < 64; level += step)
    levels.push_back(sign * level);
  const int32_t oldFlags = port.getFlags();
  port.setFlags(oldFlags | IGraphics::kAliased);
  port.fillRect(Rect{1, 1, width_ - 1, height_ - 1}, Brush(getBackgroundColor()));
  // Level 0 is at 1 and the far end of the range at 0: with span -60, -12 gives 1 - 0.2 = 0.8.
  auto fraction = [this](float level) { return 1.f - level * inverseSpan_; };
  for (float level : levels) {
    // Input and output share one scale, so a single fraction places both the upright and the level
    // line.
    const PointF at = toPixel(PointF{fraction(level), fraction(level)});
    const int32_t x = PixelMath::truncToPixel(std::floor(at.x)), y = PixelMath::truncToPixel(std::floor(at.y));
    port.drawLine(Point{x, 1}, Point{x, height_ - 1}, Pen(axes_.line, 1.f));
    port.drawLine(Point{1, y}, Point{width_ - 1, y}, Pen(axes_.line, 1.f));
  }
  port.setFlags(oldFlags);
  auto text = [](float level) {
    char s[16];
    std::snprintf(s, sizeof s, "%+g", static_cast<double>(level));
    return std::string(s);
  };
  int32_t rowTop = height_;  // the top of the input labels' row
  // levels runs from right to left, hence the reverse walk below. paintLabel refuses a label that
  // starts within 4 pixels of right, which works only when they are drawn left to right.
  int32_t right = 1;
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) {  // left to right
    const int32_t x = PixelMath::truncToPixel(std::floor(toPixel(PointF{fraction(*it), 0.f}).x));
    if (axes_.paintLabel(port, text(*it), x + 2, height_ - 2, right + 4, width_ - 1)) {
      right = axes_.labelBoxes().back().right;
      rowTop = std::min(rowTop, axes_.labelBoxes().back().top);
    }
  }
  for (float level : levels) {
    const int32_t y = PixelMath::truncToPixel(std::floor(toPixel(PointF{0.f, fraction(level)}).y));
    if (y - 2 > rowTop) continue;  // clear of the input labels' row
    (void)axes_.paintLabel(port, text(level), 3, y - 1, 0, width_ - 1);
  }
}

// draw only copies this bitmap, so a change of size, scale, geometry or highlight shows after a
// call here. Unlike the grid, the curve is rendered for a passive view too.
void DynamicsCurveDisplay::renderCurve() {
  curve_.reset();
  if (width_ <= 0 || height_ <= 0) return;
  IGraphicsHelper* helper = GetGraphicsHelper();
  auto bitmap = adoptReference(helper->createBitmap(width_, height_, IBitmap::kTransparent, scaleFactor_));
  if (!bitmap) return;
  auto port = adoptReference(helper->createGraphics(bitmap.get()));
  if (!port) return;
  paintCurve(*port);
  curve_ = bitmap;
}

void DynamicsCurveDisplay::paintCurve(IGraphics& port) const {
  const int32_t oldFlags = port.getFlags();
  // The curve is drawn without the aliased flag that the grid's lines use; the caller's flags are
  // put back at the end.
  port.setFlags(oldFlags & ~IGraphics::kAliased);
  VisualStyle style(getVisualStyle());
  // With a background image the transparent bitmap is left unfilled, so that what was drawn
  // beneath it shows through.
  if (!getBackgroundImage()) port.fillRect(Rect{0, 0, width_, height_}, Brush(getBackgroundColor()));
  if (grid_) port.drawImageAt(grid_.get(), Point{0, 0}, nullptr);
  // A display without a source is drawn as active.
  const bool active = !source_ || source_->isActive();
  const float opacity = active ? style.getMetric("opacity", 1.f) : style.getMetric("disabledOpacity", 0.3f);
  const uint32_t alpha = PixelMath::alphaOf(opacity);
  const uint32_t gridColor = Color::withAlpha(style.getColor("gridColor", Color::kBlack), alpha);
  const Points p = getPoints();
  const bool hasKnee = knee_ > 0.f;
  IGraphicsHelper* helper = GetGraphicsHelper();

  // P0, P1, the knee (one point per pixel column), P2, Pend.
  auto addCurve = [&](IGraphicsPath& path, bool kneeWhenPointsDiffer) {
    path.moveTo(toPixel(p.start));
    PointF k1 = toPixel(p.kneeStart), k2 = toPixel(p.kneeEnd);
    path.lineTo(k1);
    if (kneeWhenPointsDiffer ? !(p.kneeStart == p.kneeEnd) : hasKnee) {
      const float w = static_cast<float>(width_ - 2), h = static_cast<float>(height_ - 2);
      // Only the columns of the view: a knee from a narrow threshold range
      // may span thousands of view widths.
      const int32_t first = std::max(PixelMath::truncToPixel(std::floor(k1.x)) + 1, 0);
      // Gives whole columns strictly between the knee's ends. From 40.3 to 60.7 the loop covers 41
      // to 58, and the line to k2 completes the bend.
      const int32_t last = std::min(PixelMath::truncToPixel(std::floor(k2.x)) - 1, width_);
      for (int32_t i = first; i < last && w > 0; ++i) {
        // Undoes toPixel to get the column's fraction, since d is defined in fractions. The height
        // then goes back to pixels by toPixel's own formula.
        const float o = (static_cast<float>(i) - 1.f) / w;
        const float d = (o - p.thresholdX) * kneeA_ + kneeB_;
        path.lineTo(PointF{static_cast<float>(i), 1.f + (1.f - (o - (1.f - slope_) * d * d) - gain_) * h});
      }
      path.lineTo(k2);
    }
    path.lineTo(toPixel(p.end));
  };

  if (active && style.getMetric("fillActive", 0.f) != 0.f) {
    if (auto path = adoptReference(helper->createPath(0))) {
      addCurve(*path, true);
      // Runs down to the bottom right and back under the start, so the fill covers the area below
      // the curve.
      path->lineTo(PointF{static_cast<float>(width_ - 1), static_cast<float>(height_ - 1)});
      path->lineTo(PointF{toPixel(p.start).x, static_cast<float>(height_ - 1)});
      uint32_t fill = style.getColor("fillColor", gridColor);
      port.fillPath(path.get(),
                    Brush(Color::withAlpha(fill, PixelMath::alphaOf(style.getMetric("fillOpacity", 0.5f)))));
    }
  }
  if (auto path = adoptReference(helper->createPath(0))) {
    addCurve(*path, false);
    // Dimmed while the block is off, yet still there to read.
    const float curveOpacity = active ? opacity : std::max(opacity, style.getMetric("disabledCurveOpacity", 0.6f));
    port.strokePath(
        path.get(),
        Pen(Color::withAlpha(style.getColor("curveSUM", kCurveColor), PixelMath::alphaOf(curveOpacity)), 2.f));
  }
  if (!isPassive()) {
    // A copy takes the opacity because this method is const and the value depends on the active
    // state. Its mapping pointers still lead to this display's scales.
    CurveHandlePainter painter = handlePainter_;
    painter.opacity = opacity;
    auto mode = [this](std::initializer_list<int32_t> ids) {
      for (int32_t id : ids)
        if (highlighted_ == id) return 3;
      return 1;
    };
    painter.paint(p.thresholdX, p.thresholdX + gain_, port, mode({kThreshold, kThresholdAndRatio}));
    // The ratio and gain handles sit at the two ends of a compressor's curve and are left out when
    // one handle serves threshold and ratio together.
    if (source_ && !source_->hasCombinedHandle() && typeOf() == DynamicsType::kCompressor) {
      painter.paint(p.end.x, p.end.y, port, mode({kRatio}));
      if (source_->hasGainHandle()) painter.paint(p.start.x, p.start.y, port, mode({kGain}));
    }
  }
  port.setFlags(oldFlags);
}

// Drawn straight into the view on each draw, so a moving level does not cost a new curve bitmap.
void DynamicsCurveDisplay::drawLevelDot(IGraphics& port) const {
  if (!source_ || !hasRange()) return;
  const float level = source_->getInputLevel();
  if (!std::isfinite(level)) return;
  float x = 1.f - 2.f * level / span_;
  // Written as a negated test so that NaN is refused as well.
  if (!(x > 0.f)) return;
  VisualStyle style(getVisualStyle());
  uint32_t color = style.getColor("dot", kDot);
  // At or beyond the right edge the dot is held on the edge and changes to the clipping colour.
  if (x >= 1.f) {
    color = style.getColor("clipping", kRed);
    x = 1.f;
  }
  PointF c = toPixel(PointF{x, heightAt(x)});
  int32_t cx = PixelMath::roundToPixel(c.x), cy = PixelMath::roundToPixel(c.y);
  // Two pixels to the left of the centre and three to the right make a box 5 wide with pixel cx in
  // its middle.
  port.fillEllipse(Rect{cx - 2, cy - 2, cx + 3, cy + 3},
                   Brush(Color::withAlpha(color, PixelMath::alphaOf(style.getMetric("opacity", 1.f)))));
}

void DynamicsCurveDisplay::draw(const DrawEvent& event) {
  ParamDisplay::draw(event);
  // curve_ is empty while detached or after its bitmap could not be made; then just the base class
  // has drawn.
  if (!event.graphics || !curve_) return;
  IGraphics& port = *event.graphics;
  port.drawImageAt(curve_.get(), Point{0, 0}, nullptr);
  drawLevelDot(port);
  if (isPassive()) return;
  // A thin frame in the axes' line colour, as the other curve views have
  // none darker than their grid.
  VisualStyle style(getVisualStyle());
  port.frameRect(Rect{0, 0, width_, height_}, Pen(style.getColor("gridColor", CurveGrid::kLine), 1.f));
}

// Tries the threshold first, so it wins where handles overlap. Points use the full width and
// height, as the handle painter's scales do, not the inset of toPixel. grabOffset receives the
// distance from the chosen handle to the pointer, which keeps a grabbed handle from jumping.
int32_t DynamicsCurveDisplay::hitTest(const Point& p, Point* grabOffset) const {
  VisualStyle style(getVisualStyle());
  const int32_t r = PixelMath::truncToPixel(style.getMetric("handleSnap", 8.f));
  const double W = width_, H = height_;
  const int32_t type = typeOf();
  const bool compressor = type == DynamicsType::kCompressor;
  const bool combined = source_ && source_->hasCombinedHandle();
  const bool gainHandle = source_ && source_->hasGainHandle();
  const Points pts = getPoints();
  auto answer = [&](int32_t hit, double x, double y) {
    if (grabOffset) *grabOffset = Point{p.x - PixelMath::roundToPixel(x), p.y - PixelMath::roundToPixel(y)};
    return hit;
  };
  const double tx = W * pts.thresholdX, ty = H * (1.0 - pts.thresholdX - gain_);
  if (near(p, tx, ty, r)) return answer(combined && compressor ? kThresholdAndRatio : kThreshold, tx, ty);
  if (compressor) {
    const double y = H * (1.0 - gain_);
    // When the source has no gain handle this spot answers kNone, so a press here starts no drag
    // instead of falling through to the threshold.
    if (near(p, 0, y, r)) return gainHandle ? answer(kGain, 0, y) : answer(kNone, 0, y);
  } else {
    const double x = type == DynamicsType::kExpander ? W * pts.floorX : 0.0;
    if (near(p, x, H, r)) return answer(kFloor, x, H);
  }
  // For a compressor this is the height of the curve's right end. For other types it is the top
  // right corner, where the gain handle is looked for.
  const double ratioY = H * (1.0 - (compressor ? gain_ + slope_ * threshold_ + 1.0 - threshold_ : 1.0));
  if (near(p, W, ratioY, r)) {
    if (compressor) return answer(kRatio, W, ratioY);
    if (gainHandle) return answer(kGain, W, ratioY);
  }
  const int32_t box = 2 * r + 1;
  // With the default snap of 8 the box is 17: a press within 17 pixels of the right edge takes the
  // ratio, at any height, unless the threshold is as close across.
  if (compressor && p.x >= W - box && std::fabs(p.x - tx) > box) return answer(kRatio + kNearFlag, W, ratioY);
  // Any other place falls to the threshold, marked as near, so it can be dragged without an exact
  // hit.
  return answer(kThreshold + kNearFlag, tx, ty);
}

bool DynamicsCurveDisplay::onMouseMove(const MouseEvent& event) {
  if (isPassive() || !source_) return true;
  int32_t hit = hitTest(event.where);
  // Rendering the curve is the costly part, so it is repeated only when the pointer reaches a
  // different target.
  if (hit != highlighted_) {
    highlighted_ = hit;
    renderCurve();
    invalidate();
  }
  return true;
}

bool DynamicsCurveDisplay::onWheel(GuiEvent& event) {
  // The class test must come before the cast below, which is valid for wheel events only.
  if (event.eventClass != EventClass::kWheel || isPassive() || !source_ || !hasRange()) return false;
  const auto& wheel = static_cast<const WheelEvent&>(event);
  int32_t hit = hitTest(wheel.where);
  // Near hits carry kNearFlag and do not match, so the wheel changes the knee only when it is
  // right on the handle.
  if (hit != kThreshold && hit != kThresholdAndRatio) return false;
  float knee = source_->getKnee();
  if (wheel.direction == WheelEvent::kUp)
    knee += kKneeStep;
  else if (wheel.direction == WheelEvent::kDown)
    knee -= kKneeStep;
  source_->setKnee(knee);
  return true;
}

IMouseHandler* DynamicsCurveDisplay::createMouseHandler(const MouseEvent& event) {
  if (isPassive() || !source_ || !hasRange()) return nullptr;
  Point grab;
  int32_t hit = hitTest(event.where, &grab);
  if (hit == kNone) return nullptr;
  // The near mark has done its work; editHandle and dragTo compare with the plain ids.
  const int32_t handle = hit & ~kNearFlag;
  VisualStyle style(getVisualStyle());
  const int32_t useOffset = PixelMath::truncToPixel(style.getMetric("useOffset", 1.f));
  // Keeping the grab distance makes the handle move with the pointer from where it stood. Style
  // value 0 centres the handle on the pointer, and 2 uses a fixed distance.
  Point offset = grab;
  if (useOffset == 0) {
    offset = Point{0, 0};
  } else if (useOffset == 2) {
    int32_t fixed = PixelMath::truncToPixel(style.getMetric("fixedOffset", 10.f));
    offset = Point{fixed, fixed};
  }
  auto* handler = new (std::nothrow) DragHandler(this, handle, offset);
  return handler;
}

// Opens or closes an edit on the source. beginDrag and endDrag must pass the same handle so that
// each opened edit is closed, and the combined handle brackets two parameters.
void DynamicsCurveDisplay::editHandle(int32_t handle, bool begin) {
  switch (handle) {
    case kGain:
      source_->editGain(begin);
      break;
    case kThreshold:
      source_->editThreshold(begin, 2);
      break;
    case kRatio:
    case kFloor:
      source_->editRatio(begin, 2);
      break;
    case kThresholdAndRatio:
      source_->editRatio(begin, 2);
      source_->editThreshold(begin, 2);
      break;
    default:
      break;
  }
}

void DynamicsCurveDisplay::beginDrag(int32_t handle, const Point& offset, const MouseEvent& press) {
  if (!source_) return;
  // dragTo ignores moves until a handle is stored here, and endDrag clears it.
  dragHandle_ = handle;
  dragOffset_ = PointF{static_cast<float>(offset.x), static_cast<float>(offset.y)};
  anchor_ = press.where;
  fine_ = (press.keys & kFineKey) != 0;
  highlighted_ = handle;
  renderCurve();
  invalidate();
  editHandle(handle, true);
}

void DynamicsCurveDisplay::dragTo(const MouseEvent& event) {
  if (!source_ || dragHandle_ == kNone || !hasRange()) return;
  const bool fine = (event.keys & kFineKey) != 0;
  // Fine movement is measured from where the key changed. Pressing it during a drag therefore
  // starts from the present place instead of shrinking the travel since the press.
  if (fine != fine_) {
    anchor_ = event.where;
    fine_ = fine;
  }
  float x = static_cast<float>(event.where.x), y = static_cast<float>(event.where.y);
  if (fine) {
    x = anchor_.x + (x - anchor_.x) * kFineScale;
    y = anchor_.y + (y - anchor_.y) * kFineScale;
  }
  // Taken off after the fine scaling, so the grab distance itself is not scaled.
  x -= dragOffset_.x;
  y -= dragOffset_.y;
  // The working area is the view less 2 pixels each side: nothing to map in
  // a view that narrow.
  if (width_ <= 4 || height_ <= 4) return;
  const float W = static_cast<float>(width_), H = static_cast<float>(height_), R = span_;
  // In a view 204 wide, x = 102 gives 100 / 200 = 0.5. The fractions are not clamped, so a pointer
  // outside the view yields values below 0 or above 1. yf grows downwards.
  const float xf = (x - 2.f) / (W - 4.f), yf = (y - 2.f) / (H - 4.f);
  const int32_t type = typeOf();
  if (source_->hasCombinedHandle() && dragHandle_ != kThresholdAndRatio) return;
  switch (dragHandle_) {
    case kGain: {
      // For a compressor with R = -60, yf = 0.9 gives f = -0.1 and so a gain of 6, the reverse of
      // the scaling in updateGeometry.
      float f = y >= H - 2.f ? -0.f : y <= 2.f ? -1.f : (type == DynamicsType::kExpander ? yf : yf - 1.f);
      source_->setGain(R * f);
      break;
    }
    case kThreshold:
      // The reverse of thresholdX = 1 - T: with R = -60, xf = 0.75 gives -15.
      source_->setThreshold((1.f - xf) * R, 2);
      break;
    case kThresholdAndRatio: {
      const float t = (1.f - xf) * R;
      source_->setThreshold(t, 2);
      // The pointer's column sets the threshold and its row the height of the curve's right end.
      // With v = 0.5 and yf = 0.25 the ratio is 1 / (1 - 0.5) = 2. At the right edge v is 0 and
      // the division is skipped.
      const float v = t / R;
      source_->setRatio(v > 0.f ? ratioFor(1.f - yf / v) : 0.f, 2);
      break;
    }
    case kRatio: {
      const float t = PixelMath::finiteOr(source_->getThreshold(2), 0.f) / R;
      const float g = PixelMath::finiteOr(source_->getGain(0), 0.f) / R;
      // Solves the end point's height for the slope. With t = 0.5, no gain and yf = 0.375,
      // ratioFor gets 0.75 and gives 4. The test keeps a zero threshold from dividing.
      source_->setRatio(t > 0.f ? ratioFor((yf - g) / t) : 0.f, 2);
      break;
    }
    case kFloor: {
      const float t = PixelMath::finiteOr(source_->getThreshold(2), 0.f) / R;
      float ratio = 0.f;
      // Sends the negative steepness of the line from the pointer on the bottom edge up to the
      // threshold point: t = 0.5 and xf = 0.25 give 0.5 / -0.25 = -2. At or right of the threshold
      // that line would be upright or lean back, so -30 is sent.
      if (t >= 0.f) ratio = 1.f - t > xf ? (1.f - t) / (xf - (1.f - t)) : -30.f;
      source_->setRatio(ratio, 2);
      break;
    }
    default:
      break;
  }
}

void DynamicsCurveDisplay::endDrag() {
  if (dragHandle_ == kNone) return;
  // Kept in a local because the member is cleared before the edit is closed. A second call then
  // returns at the top and cannot close the edit twice.
  const int32_t handle = dragHandle_;
  dragHandle_ = kNone;
  highlighted_ = kNone;
  renderCurve();
  invalidate();
  if (source_) editHandle(handle, false);
}
