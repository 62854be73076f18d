/*
 * Draws the scale once into a bitmap and copies that bitmap on each paint. render() builds a text
 * key from the look, size, scale factor and model values, takes a matching bitmap from the shared
 * cache, and otherwise has paintScale() fill a new one. Attaching renders and then starts
 * observing the model. From then on, size, display, style and model events render again and
 * invalidate, but only while observing_ is set.
 */
#include "dsp/meterviews/levelmeterscale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/text/cstring.h"
#include "dsp/meterviews/meterrendercache.h"
#include "dsp/meterviews/stylekeyrecorder.h"
#include "dsp/styles/pixelmath.h"
#include "dsp/styles/scalestyle.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"

DEFINE_CLASS(LevelMeterScale, UserControl, "LevelMeterScale");

LevelMeterScale::LevelMeterScale() = default;

LevelMeterScale::LevelMeterScale(MeterDisplayModel* model, const Rect& bounds)
    : UserControl(bounds), model_(model), marks_(model ? model->getScaleCurve() : nullptr) {
  if (model) {
    CString key;
    model->cacheKey(key);
    cacheKey_ = key.str();
  }
}

// observing_ and bitmap_ keep their defaults, so the copy is not registered with the model and
// draws nothing until it has rendered for itself.
LevelMeterScale::LevelMeterScale(const LevelMeterScale& other)
    : UserControl(other),
      MeterDisplayModel::Observer(),
      model_(other.model_),
      marks_(other.marks_),
      scaleFactor_(other.scaleFactor_),
      cacheKey_(other.cacheKey_) {}

// The body runs before the members are destroyed, so model_ still holds its reference while the
// observer is taken off.
LevelMeterScale::~LevelMeterScale() {
  if (observing_ && model_) model_->removeObserver(static_cast<MeterDisplayModel::Observer*>(this));
}

void LevelMeterScale::paintScale(IGraphics& port, const StyleKeyRecorder& style) const {
  const Rect client = getClientRect();
  const int32_t w = client.getWidth(), h = client.getHeight();
  // Black by default, as behind the meter: the scale's light grey marks and
  // labels cannot be read on white.
  port.fillRect(client, Brush(style.getColor("backcolor", Color::kBlack)));
  // A 40 by 200 view is vertical and a 200 by 40 view horizontal, unless "verticalfixed" is
  // nonzero; equal sides count as horizontal.
  const bool vertical = w < h || style.getMetric("verticalfixed", 0.f) != 0.f;
  ScaleStyle scale;
  scale.read(&style);
  scale.setMarkSource(marks_.get());
  const int32_t orientation = vertical ? ScaleStyle::kVertical : ScaleStyle::kHorizontal;
  scale.paintTicks(port, client, orientation);
  float fontSize = scale.font.size;
  const int32_t size = PixelMath::truncToPixel(style.getMetric("scalesize", std::isfinite(fontSize) ? fontSize : 0.f));
  scale.paintLabels(port, Rect{0, 0, size, h}, vertical ? h : size, orientation);
}

void LevelMeterScale::render() {
  const Rect client = getClientRect();
  const int32_t w = client.getWidth(), h = client.getHeight();
  MeterRenderCache& cache = MeterRenderCache::scaleCache();
  // Marks may have changed since construction: the key follows them.
  if (model_) {
    CString marks;
    model_->cacheKey(marks);
    cacheKey_ = marks.str();
  }
  // The look is read once for the key, and once more while painting when
  // the cache has no such rendering: both reads see the same style.
  StyleKeyRecorder look(getVisualStyle());
  ScaleStyle probeStyle;
  probeStyle.read(&look);
  // The two reads after this one discard their results: they are there so that the recorded key
  // covers these values too. Names and fallbacks must match those in paintScale(), or differing
  // looks could share one key.
  const uint32_t back = look.getColor("backcolor", Color::kBlack);
  (void)look.getMetric("verticalfixed", 0.f);
  (void)look.getMetric("scalesize", std::isfinite(probeStyle.font.size) ? probeStyle.font.size : 0.f);
  char text[192];
  // %a writes floats exactly, so scale factors or ranges that differ only slightly still get
  // different keys. Only the two masked flags enter the key; a change in another flag does not
  // lead to a new rendering by itself.
  std::snprintf(text, sizeof text, "size=%d %d\nscale=%a\nrange=%a %a\nflags=%x\n", w, h,
                static_cast<double>(scaleFactor_), model_ ? static_cast<double>(model_->getMinimum()) : 0.0,
                model_ ? static_cast<double>(model_->getMaximum()) : 0.0,
                model_ ? model_->getFlags() & (MeterModelFlags::kFaderLaw | MeterModelFlags::kMarkAtMaximum) : 0u);
  const std::string key = look.getKey() + text + "marks=" + cacheKey_;
  if (const MeterRenderCache::Entry* hit = cache.find(key)) {
    bitmap_ = hit->first;
    return;
  }
  IGraphicsHelper* helper = GetGraphicsHelper();
  const int32_t kind = Color::alpha(back) == 0 ? IBitmap::kTransparent : IBitmap::kOpaque;
  // An empty client area still asks for a bitmap of at least 1 by 1. If creation fails, the old
  // bitmap is dropped and draw() paints nothing.
  auto bitmap = adoptReference(helper->createBitmap(std::max(w, 1), std::max(h, 1), kind, scaleFactor_));
  if (!bitmap) {
    bitmap_.reset();
    return;
  }
  if (auto port = adoptReference(helper->createGraphics(bitmap.get()))) {
    StyleKeyRecorder style(getVisualStyle());
    paintScale(*port, style);
  }
  bitmap_.assign(bitmap.get());
  // "cached" is read after the key was built, so it decides on storing without being part of the
  // key.
  if (look.getMetric("cached", 0.f) != 0.f) cache.add(MeterRenderCache::Entry{key, bitmap_, {}, {}, look.getImages()});
}

void LevelMeterScale::draw(const DrawEvent& event) {
  if (event.graphics && bitmap_) event.graphics->drawImageAt(bitmap_.get(), Point{0, 0}, nullptr);
}

void LevelMeterScale::onAttached(int32_t) {
  // The scale factor has to be set before render(), which uses it for both the key and the bitmap.
  if (nativeView) scaleFactor_ = nativeView->getContentScale();
  render();
  if (model_ && !observing_) observing_ = model_->addObserver(static_cast<MeterDisplayModel::Observer*>(this));
}

void LevelMeterScale::onRemoved(int32_t) {
  if (observing_ && model_) model_->removeObserver(static_cast<MeterDisplayModel::Observer*>(this));
  observing_ = false;
  bitmap_.reset();
}

void LevelMeterScale::onSize(const Point& size) {
  if (observing_) {
    render();
    invalidate();
  }
  UserControl::onSize(size);
}

void LevelMeterScale::onDisplayEvent(const ViewEvent& event) {
  if (event.eventType != 0) return;
  float scale = 0;
  // The event carries the scale as raw float bits in its first data element. A zero, negative or
  // non-finite value leaves the previous factor in place; a valid one is kept even when not
  // observing.
  std::memcpy(&scale, &event.data[0], sizeof scale);
  if (std::isfinite(scale) && scale > 0) scaleFactor_ = scale;
  if (!observing_) return;
  render();
  invalidate();
}

void LevelMeterScale::onStyleEvent(const ViewEvent&) {
  if (!observing_) return;
  render();
  invalidate();
}

void LevelMeterScale::meterModelChanged(int32_t code) {
  // Other change codes leave the bitmap as it is.
  if (code != MeterDisplayModel::kChannelsChanged && code != MeterDisplayModel::kRangeChanged) return;
  if (!observing_) return;
  render();
  invalidate();
}
