#include "dsp/displays/xoverdisplay.h"

#include <cmath>

#include "appshell/views/visualstyle.h"
#include "core/signals/message.h"
#include "dsp/curves/eqdisplayrange.h"
#include "dsp/displays/curvepathpainter.h"

DEFINE_CLASS(XOverDisplay, UserControl, "XOverDisplay");

XOverDisplay::XOverDisplay() { bindStyle(); }

XOverDisplay::XOverDisplay(const Rect& size) : UserControl(size) {
  bindStyle();
  updatePixelMapping();
}

XOverDisplay::XOverDisplay(const XOverDisplay& other)
    : UserControl(other), levelMapping_(other.levelMapping_), pixelMapping_(other.pixelMapping_), style_(other.style_) {
  for (const Source& s : other.sources_) sources_.push_back(Source{s.curve, false});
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
    const EqDisplayRange& range = source->getDisplayRange();
    levelMapping_.setRange(range.minLevel, range.maxLevel, 1.f);
  }
  sources_.push_back(Source{ObjectReference<ICrossoverCurveSource>(source), true});
  addObserverOf(source, this);
}

void XOverDisplay::notify(ISubject*, IMessage& message) {
  if (messageHasId(message, "curveChanged")) invalidate();
}

void XOverDisplay::onAttached(int32_t) {
  VisualStyle style(getVisualStyle());
  style_.weight = std::trunc(style.getMetric("curveWeight", 1.f));
  if (!std::isfinite(style_.weight)) style_.weight = 1.f;
  style_.color = style.getColor("curveColor", 0xFFFFFFFFu);
  style_.fill = style.getMetric("fillEqCurvePaths", 0.f) != 0.f;
  style_.opacity = style.getMetric("opacity", 1.f);
  updatePixelMapping();
}

void XOverDisplay::onSize(const Point& size) {
  UserControl::onSize(size);
  pixelMapping_.setRange(-2.f, static_cast<float>(size.y) + 2.f, 1.f);
}

void XOverDisplay::updatePixelMapping() {
  pixelMapping_.setRange(-2.f, static_cast<float>(getClientRect().getHeight()) + 2.f, 1.f);
}

void XOverDisplay::draw(const DrawEvent& event) {
  const int32_t width = getClientRect().getWidth();
  if (width <= 0 || !event.graphics) return;
  if (values_.size() < static_cast<size_t>(width)) values_.resize(static_cast<size_t>(width));
  for (const Source& source : sources_)
    for (int32_t band = 0; band < 2; ++band)
      if (source.curve->isBandActive(band) && source.curve->getBandResponse(values_.data(), band, width))
        CurvePathPainter::paint(style_, *event.graphics, values_.data(), width);
}
