/*
 * Draws one summed curve per crossover source over a common grid. The first source added fixes the
 * level and frequency ranges, attaching fills in the style, and the view's height gives the pixel
 * range; draw relies on all of these. The style points at this object's own two mappings, so each
 * constructor has to bind it. A change in a source only invalidates the view, and the responses
 * are computed afresh in draw.
 */
#include "dsp/displays/xoverdisplay.h"

#include <algorithm>
#include <cmath>

#include "appshell/views/visualstyle.h"
#include "core/signals/message.h"
#include "dsp/curves/eqdisplayrange.h"
#include "dsp/displays/curvepathpainter.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/views/drawevent.h"

namespace {

// One hue per output, low to high.
constexpr uint32_t kOutputColors[] = {Color::make(0x5C, 0xC0, 0xD0), Color::make(0xFF, 0xB4, 0x3C),
                                      Color::make(0x7E, 0xC8, 0x7A), Color::make(0xE0, 0x6C, 0x75)};

}  // namespace

DEFINE_CLASS(XOverDisplay, UserControl, "XOverDisplay");

XOverDisplay::XOverDisplay() { bindStyle(); }

XOverDisplay::XOverDisplay(const Rect& size) : UserControl(size) {
  bindStyle();
  updatePixelMapping();
}

XOverDisplay::XOverDisplay(const XOverDisplay& other)
    : UserControl(other),
      levelMapping_(other.levelMapping_),
      pixelMapping_(other.pixelMapping_),
      style_(other.style_),
      grid_(other.grid_),
      back_(other.back_) {
  // The copies are marked as not observed because no observer is added here; the destructor then
  // skips them.
  for (const Source& s : other.sources_) sources_.push_back(Source{s.curve, false});
  // The copied style_ still points at the mappings of other, which may be destroyed first, so it
  // is turned to this object's own.
  bindStyle();
}

XOverDisplay::~XOverDisplay() {
  for (const Source& s : sources_)
    if (s.observed) removeObserverOf(s.curve.get(), this);
}

void XOverDisplay::bindStyle() {
  style_.valueMapping = &levelMapping_;
  style_.pixelMapping = &pixelMapping_;
}

void XOverDisplay::addSource(ICrossoverCurveSource* source) {
  if (!source) return;
  if (sources_.empty()) {
    // Later sources are drawn over this range too, whatever their own is. A maximum of 0 becomes a
    // top of 6, while 18 stays 18; the mapping and the grid need the same top for curves and axes
    // to agree.
    const EqDisplayRange& range = source->getDisplayRange();
    // A pass band sits at 0 dB: keep it off the top edge.
    const float top = range.maxLevel < kHeadroom ? kHeadroom : range.maxLevel;
    levelMapping_.setRange(range.minLevel, top, 1.f);
    grid_.setRange(range.minFreq, range.maxFreq, range.minLevel, top);
  }
  sources_.push_back(Source{ObjectReference<ICrossoverCurveSource>(source), true});
  addObserverOf(source, this);
}

void XOverDisplay::notify(ISubject*, IMessage& message) {
  if (messageHasId(message, "curveChanged")) invalidate();
}

void XOverDisplay::onAttached(int32_t) {
  VisualStyle style(getVisualStyle());
  // Drops the fraction, so 2.7 gives 2. NaN and infinity pass through trunc and become 1 in the
  // next step.
  style_.weight = std::trunc(style.getMetric("curveWeight", 1.f));
  if (!std::isfinite(style_.weight)) style_.weight = 1.f;
  style_.color = style.getColor("curveColor", kOutputColors[0]);
  back_ = style.getColor("displayback", CurveGrid::kBack);
  grid_.back = back_;
  style_.fill = style.getMetric("fillEqCurvePaths", 0.f) != 0.f;
  style_.opacity = style.getMetric("opacity", 1.f);
  updatePixelMapping();
}

void XOverDisplay::onSize(const Point& size) {
  UserControl::onSize(size);
  // A height of 100 gives -2 to 102. updatePixelMapping uses the same margins, and the two must
  // stay alike.
  pixelMapping_.setRange(-2.f, static_cast<float>(size.y) + 2.f, 1.f);
}

void XOverDisplay::updatePixelMapping() {
  pixelMapping_.setRange(-2.f, static_cast<float>(getClientRect().getHeight()) + 2.f, 1.f);
}

uint32_t XOverDisplay::colorOf(int32_t index) const {
  if (index <= 0) return style_.color;
  // The palette repeats after four hues: index 3 takes the last one, index 4 the first again.
  return kOutputColors[static_cast<size_t>(index) % (sizeof kOutputColors / sizeof kOutputColors[0])];
}

void XOverDisplay::draw(const DrawEvent& event) {
  const Rect client = getClientRect();
  const int32_t width = client.getWidth();
  if (width <= 0 || !event.graphics) return;
  IGraphics& port = *event.graphics;
  port.fillRect(client, Brush(back_));
  grid_.paint(port, width, client.getHeight());
  if (values_.size() < static_cast<size_t>(width)) values_.resize(static_cast<size_t>(width));
  sum_.resize(static_cast<size_t>(width));
  for (size_t index = 0; index < sources_.size(); ++index) {
    ICrossoverCurveSource& source = *sources_[index].curve;
    std::fill(sum_.begin(), sum_.end(), 0.f);
    bool any = false;
    for (int32_t band = 0; band < 2; ++band) {
      if (!source.isBandActive(band) || !source.getBandResponse(values_.data(), band, width)) continue;
      // The bands are added as levels, so a band that sits at 0 leaves the other's values as they
      // are.
      for (int32_t i = 0; i < width; ++i) sum_[static_cast<size_t>(i)] += values_[static_cast<size_t>(i)];
      any = true;
    }
    // The index still advances, so later sources keep their colours when this one has no curve.
    if (!any) continue;
    CurveStyle curve = style_;
    curve.color = colorOf(static_cast<int32_t>(index));
    CurvePathPainter::paint(curve, port, sum_.data(), width);
  }
}
