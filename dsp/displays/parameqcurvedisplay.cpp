/*
 * Draws an equaliser's band curves, their sum and the band handles, and turns pointer, wheel and
 * key input into edits of the band model. The model's responses are copied into per-band and
 * per-filter caches, one value per pixel column; drawing and hit testing read these caches, so a
 * handle is hit where it was last drawn. Updates refresh the caches and set curvesDirty_; the next
 * draw then adds up the sum and repaints the curve bitmap, or draws straight to the screen when
 * there is none. Four mappings shared with the curve styles and the handle painter convert level
 * and frequency to pixels, and updateCurves must set their pixel ranges before a layer is built or
 * a handle placed.
 */
#include "dsp/displays/parameqcurvedisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "appshell/views/visualstyle.h"
#include "core/signals/message.h"
#include "dsp/curves/eqdisplayrange.h"
#include "dsp/displays/curvepathpainter.h"
#include "dsp/displays/eqbanddraghandler.h"
#include "dsp/spectrum/sonogrampainter.h"
#include "dsp/spectrum/spectrumframe.h"
#include "dsp/spectrum/spectrumsettings.h"
#include "dsp/styles/pixelmath.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/wheelevent.h"
#include "platform/system/kernel/systemclock.h"

DEFINE_CLASS(ParamEqCurveDisplay, ParamDisplay, "ParamEqCurveDisplay");

namespace {

// Parallel to kBandColors: colorIndexOf picks the entry in both tables, so their order and length
// must stay the same.
const char* const kColorNames[ParamEqCurveDisplay::kColorCount] = {"curveLC",  "curveLF", "curveLMF", "curveMF",
                                                                   "curveHMF", "curveHF", "curveHC"};
constexpr uint32_t kLightGrey = Color::make(0xD3, 0xD3, 0xD3);
// The sum is the curve a person reads: one strong colour. The bands take
// distinct hues from low to high, drawn faint unless worked on.
constexpr uint32_t kBandColors[ParamEqCurveDisplay::kColorCount] = {
    Color::make(0xE0, 0x6C, 0x75), Color::make(0xE5, 0xA0, 0x4C), Color::make(0xD8, 0xD0, 0x5A),
    Color::make(0x7E, 0xC8, 0x7A), Color::make(0x5C, 0xC0, 0xD0), Color::make(0x6F, 0x9C, 0xF0),
    Color::make(0xB4, 0x8C, 0xF0)};
constexpr float kFaintBand = 0.3f;
constexpr float kQStep = 0.3f;

// Turns a negative count into 0 and cuts a large one at kMaxCurves, so the cache vectors get a
// usable size whatever the model answers.
int32_t boundedCount(int32_t count) {
  return count < 0 ? 0 : (count > ParamEqCurveDisplay::kMaxCurves ? ParamEqCurveDisplay::kMaxCurves : count);
}

}  // namespace

// Even a display without a model binds its mappings, so the styles and the handle painter hold
// valid pointers from the start.
ParamEqCurveDisplay::ParamEqCurveDisplay() { bindMappings(); }

// The cache sizes are taken from the model once, here, and bandCount() reads them afterwards. The
// values are filled in by updateCurves, when the view is attached or sized.
ParamEqCurveDisplay::ParamEqCurveDisplay(const Rect& size, IEqBands* bands, StyleFlags style)
    : ParamDisplay(size, queryReference<IViewCounter>(bands).get(), style),
      bands_(bands),
      spectrum_(queryReference<ISpectrumSource>(bands)) {
  setBackgroundColor(CurveGrid::kBack);  // the axes' own, unless "displayback" says
  bindMappings();
  if (bands_) {
    const EqDisplayRange& range = bands_->getDisplayRange();
    levelMapping_.setRange(range.minLevel, range.maxLevel, 1.f);
    frequencyMapping_.setRange(range.minFreq, range.maxFreq, 1.f);
    bandCaches_.resize(static_cast<size_t>(boundedCount(bands_->countBands())));
    filterCaches_.resize(static_cast<size_t>(boundedCount(bands_->countFilters())));
  }
  makePainter();
}

// The caches get the other display's sizes but none of its values. Observing, hover and drag state
// start fresh, so the copy has to be attached before it follows the model.
ParamEqCurveDisplay::ParamEqCurveDisplay(const ParamEqCurveDisplay& other)
    : ParamDisplay(other),
      bands_(other.bands_),
      spectrum_(other.spectrum_),
      levelMapping_(other.levelMapping_),
      pixelYMapping_(other.pixelYMapping_),
      frequencyMapping_(other.frequencyMapping_),
      pixelXMapping_(other.pixelXMapping_),
      bandStyle_(other.bandStyle_),
      sumStyle_(other.sumStyle_),
      contentScale_(other.contentScale_),
      bandCaches_(other.bandCaches_.size()),
      filterCaches_(other.filterCaches_.size()) {
  // The copied styles still point at the other display's mappings; without this call they would
  // dangle once that display is gone.
  bindMappings();
  makePainter();
}

ParamEqCurveDisplay::~ParamEqCurveDisplay() {
  // Covers a display destroyed without onRemoved, which would otherwise leave the model with a
  // pointer to a dead observer.
  if (observing_) removeObserverOf(bands_.get(), this);
}

// A source without IEqBands still gives a display: it has no curves and ignores presses and the
// wheel.
IUnknown* ParamEqCurveDisplay::makeView(IUnknown* source, const Rect& bounds, int32_t style, int32_t variant) {
  auto bands = queryReference<IEqBands>(source);
  return handOverNativeView(new (std::nothrow) ParamEqCurveDisplay(
      bounds, bands.get(), StyleFlags{static_cast<uint32_t>(style), static_cast<uint32_t>(variant)}));
}

// The pointers lead into this object's own members, so each constructor has to call this for
// itself.
void ParamEqCurveDisplay::bindMappings() {
  bandStyle_.valueMapping = sumStyle_.valueMapping = &levelMapping_;
  bandStyle_.pixelMapping = sumStyle_.pixelMapping = &pixelYMapping_;
  handlePainter_.setMappings(&levelMapping_, &pixelYMapping_, &frequencyMapping_, &pixelXMapping_);
}

// Prefers the source's own configuration. If there is none, the model's frequency range is filled
// in on request; levels are left to the caller.
SpectrumSettings ParamEqCurveDisplay::sourceSettings(bool withDisplayRange) const {
  SpectrumSettings settings;
  const bool configured = spectrum_ && spectrum_->getConfig(settings);
  if (!configured && withDisplayRange && bands_) {
    const EqDisplayRange& range = bands_->getDisplayRange();
    settings.minFreq = range.minFreq;
    settings.maxFreq = range.maxFreq;
  }
  return settings;
}

void ParamEqCurveDisplay::makePainter() {
  // With no painter here, later uses of painter_ test it for null, and buildGridLayer takes a
  // passive display without one as needing no layer.
  if (isMicro() && isPassive()) return;
  painter_ = std::make_unique<SonogramPainter>();
  painter_->micro = isMicro();
  painter_->setScaleFactor(contentScale_);
  if (spectrum_) painter_->setSampleRate(spectrum_->getSampleRate());
  // Without a source the record keeps its own frequency range.
  SpectrumSettings settings = sourceSettings(spectrum_ != nullptr);
  // The model's level range replaces whatever the source configured, so the painter starts with
  // the same level range as levelMapping_.
  if (bands_) {
    settings.minLevel = bands_->getDisplayRange().minLevel;
    settings.maxLevel = bands_->getDisplayRange().maxLevel;
  }
  settings.flags |= SpectrumSettings::kKeepLevelMapping;
  painter_->setConfig(settings);
}

// --- curves --------------------------------------------------------------------------

int32_t ParamEqCurveDisplay::colorIndexOf(int32_t band, int32_t count) {
  // Keeps a zero count out of the division below and gives a negative band the first colour.
  if (count <= 0 || band < 0) return 0;
  // With 3 bands, band 1 gives 2.33 + 0.5, so entry 2, and band 2 gives 4.67 + 0.5, so entry 5:
  // few bands spread over the whole table. With 7 bands each takes its own entry.
  const float k = std::floor(static_cast<float>(band) * (7.f / static_cast<float>(count)) + 0.5f);
  // From 14 bands on the last ones come to 7: they keep the last colour.
  return k >= kColorCount - 1 ? kColorCount - 1 : static_cast<int32_t>(k);
}

const char* ParamEqCurveDisplay::colorNameOf(int32_t band, int32_t count) {
  return kColorNames[colorIndexOf(band, count)];
}

// The caller checks that bands_ is set and band is in range. An inactive band is computed too,
// since its handle is still drawn and can be hit. Width 0 or a failed response leaves valid false,
// which hides the band from drawing and from hitTest.
void ParamEqCurveDisplay::recomputeBand(int32_t band, int32_t width) {
  EqBandCurveCache& cache = bandCaches_[static_cast<size_t>(band)];
  if (static_cast<int32_t>(cache.values.size()) != width) cache.values.assign(static_cast<size_t>(width), 0.f);
  cache.active = bands_->isBandActive(band);
  cache.gain = bands_->getBandGain(band);
  cache.freq = bands_->getBandFreq(band);
  cache.valid = width > 0 && bands_->getBandResponse(cache.values.data(), band, width);
}

void ParamEqCurveDisplay::recomputeFilter(int32_t filter, int32_t width) {
  EqFilterCurveCache& cache = filterCaches_[static_cast<size_t>(filter)];
  if (static_cast<int32_t>(cache.values.size()) != width) cache.values.assign(static_cast<size_t>(width), 0.f);
  cache.valid = width > 0 && bands_->getFilterResponse(cache.values.data(), filter, width);
}

// The cached curves have one value per column, so a new width means asking the model for all of
// them again.
void ParamEqCurveDisplay::updateCurves() {
  const Rect client = getClientRect();
  const int32_t w = std::max(0, client.getWidth()), h = std::max(0, client.getHeight());
  if (bands_) {
    for (int32_t i = 0; i < bandCount(); ++i) recomputeBand(i, w);
    for (int32_t i = 0; i < static_cast<int32_t>(filterCaches_.size()); ++i) recomputeFilter(i, w);
  }
  sum_.assign(static_cast<size_t>(w), 0.f);
  pixelXMapping_.setRange(0.f, static_cast<float>(w), 1.f);
  // The range reaches 2 pixels beyond the view at both ends. At height 200 the highest level falls
  // on row -2 and the lowest on row 202, so a curve at its limit runs just outside instead of
  // along the edge.
  pixelYMapping_.setRange(-2.f, static_cast<float>(h) + 2.f, 1.f);
  handlePainter_.rect = Rect{0, 0, w, h};
  if (painter_) painter_->setRect(Rect{0, 0, w, h});
  curvesDirty_ = true;
}

void ParamEqCurveDisplay::readStyle() {
  VisualStyle style(getVisualStyle());
  bandStyle_.weight = style.getMetric("curveWeight", 1.f);
  sumStyle_.weight = style.getMetric("sumWeight", 2.f);
  sumStyle_.color = style.getColor("curveSUM", kSumColor);
  const int32_t handleSize = PixelMath::truncToPixel(style.getMetric("handleSize", 4.f));
  // Unless the style says otherwise, the selected size follows the handle size: 4 gives 6.
  const int32_t selectedSize =
      PixelMath::truncToPixel(style.getMetric("selectedSize", static_cast<float>(handleSize + 2)));
  handlePainter_.setSizes(handleSize, selectedSize);
  handlePainter_.penWidth = style.getMetric("handlePenWidth", 1.f);
  bandStyle_.fill = style.getMetric("fillEqCurvePaths", 0.f) != 0.f;
  sumStyle_.fill = style.getMetric("fillSum", 1.f) != 0.f;
  updateOpacity();
  if (painter_) painter_->readStyle(getVisualStyle());
}

// Kept apart from readStyle so that notify can follow a change of bypass without reading the whole
// style again. With the default metrics a bypassed display draws bands at 0.3 x 0.3 = 0.09 and the
// sum at 0.3.
void ParamEqCurveDisplay::updateOpacity() {
  VisualStyle style(getVisualStyle());
  const bool dimmed = !bands_ || bands_->isBypassed();
  const float factor = dimmed ? style.getMetric("disabledOpacity", 0.3f) : 1.f;
  const float opacity = style.getMetric("opacity", 1.f);
  // Bands fall back to the faint constant, while the sum falls back to the general "opacity"; a
  // style that sets only that metric leaves the bands as they are.
  bandStyle_.opacity = style.getMetric("opacityCurve", kFaintBand) * factor;
  sumStyle_.opacity = style.getMetric("opacityCurveSUM", opacity) * factor;
  handlePainter_.opacity = opacity * factor;
}

// --- layers --------------------------------------------------------------------------

ObjectReference<IBitmap> ParamEqCurveDisplay::newLayer() const {
  const Rect client = getClientRect();
  // An empty view has no layer, so callers have to accept null.
  if (client.getWidth() <= 0 || client.getHeight() <= 0) return nullptr;
  return adoptReference(
      GetGraphicsHelper()->createBitmap(client.getWidth(), client.getHeight(), IBitmap::kTransparent, contentScale_));
}

int32_t ParamEqCurveDisplay::zeroRow() const {
  // Rows grow downwards and levels upwards, hence 1 minus the normalized level. Adding 0.5 before
  // truncating rounds to the nearest row. For levels from -24 to 12 at height 200, 0 normalizes to
  // 0.667, leaving 0.333 x 204 - 2 = row 66.
  return PixelMath::truncToPixel(pixelYMapping_.getValue(1.f - levelMapping_.getNormalized(0.f)) + 0.5f);
}

void ParamEqCurveDisplay::drawZeroLine(IGraphics& port) const {
  VisualStyle style(getVisualStyle());
  const uint32_t color = style.getColor("zeroColor", style.getColor("gridColor", CurveGrid::kZeroLine));
  const int32_t row = zeroRow();
  port.drawLine(Point{0, row}, Point{getClientRect().getWidth(), row}, Pen(color, 1.f));
}

void ParamEqCurveDisplay::buildGridLayer() {
  // Dropped first, so that each early return below leaves no stale layer; draw then falls back to
  // a plain zero line, unless "drawGrid" is 0.
  gridLayer_.reset();
  if (!painter_ && isPassive()) return;
  VisualStyle style(getVisualStyle());
  if (style.getMetric("drawGrid", 1.f) == 0.f) return;
  auto layer = newLayer();
  auto port = layer ? adoptReference(GetGraphicsHelper()->createGraphics(layer.get())) : ObjectReference<IGraphics>();
  if (!port) return;
  if (bands_) {
    const EqDisplayRange& range = bands_->getDisplayRange();
    grid_.setRange(range.minFreq, range.maxFreq, range.minLevel, range.maxLevel);
  }
  grid_.back = getBackgroundColor();
  const Rect client = getClientRect();
  // A passive display gets just the zero line in its layer, without the grid's axes.
  if (isPassive())
    drawZeroLine(*port);
  else
    grid_.paint(*port, client.getWidth(), client.getHeight());
  gridLayer_ = layer;
}

void ParamEqCurveDisplay::createCurveBitmap() {
  // Without a spectrum nothing moves behind the curves, so draw paints them directly and needs no
  // cached bitmap.
  if (!spectrum_) return;
  curveBitmap_ = newLayer();
  curvesDirty_ = true;
}

// --- view events ---------------------------------------------------------------------

void ParamEqCurveDisplay::onAttached(int32_t word) {
  // The flag pairs each addObserverOf with one removeObserverOf, even if the view is attached
  // again before it is removed.
  if (!isRegistered() && bands_ && !observing_) {
    addObserverOf(bands_.get(), this);
    observing_ = true;
  }
  ParamDisplay::onAttached(word);
  if (nativeView) {
    const float scale = nativeView->getContentScale();
    // A zero, negative or non-finite scale would spoil the size of the bitmaps, so 1 stands in for
    // it.
    contentScale_ = std::isfinite(scale) && scale > 0.f ? scale : 1.f;
  }
  if (painter_) painter_->setScaleFactor(contentScale_);
  // The order matters: the layers use the content scale read above, and the zero line in the grid
  // layer needs the pixel mapping that updateCurves sets.
  updateCurves();
  readStyle();
  buildGridLayer();
  createCurveBitmap();
  // Backdated by one interval, so the first draw finds the painter due for an update instead of
  // waiting 20 ms.
  lastUpdate_ = SystemClock::now() - kUpdateInterval;
  // Matched by enable(0) in onRemoved under the same condition. A micro display draws no spectrum
  // and so never switches the source on.
  if (spectrum_ && !isMicro()) spectrum_->enable(1);
}

void ParamEqCurveDisplay::onRemoved(int32_t word) {
  if (spectrum_ && !isMicro()) spectrum_->enable(0);
  gridLayer_.reset();
  curveBitmap_.reset();
  if (observing_) {
    removeObserverOf(bands_.get(), this);
    observing_ = false;
  }
  ParamDisplay::onRemoved(word);
}

void ParamEqCurveDisplay::onSize(const Point& size) {
  ParamDisplay::onSize(size);
  updateCurves();
  buildGridLayer();
  createCurveBitmap();
  invalidate();
  lastUpdate_ = SystemClock::now() - kUpdateInterval;
}

void ParamEqCurveDisplay::onDisplayEvent(const ViewEvent& event) {
  if (event.eventType != 0) return;
  float scale = 0;
  // The scale lies as raw float bytes in the event's data; copying them keeps the bit pattern,
  // where an assignment would convert the value.
  std::memcpy(&scale, &event.data[0], sizeof scale);
  if (!(std::isfinite(scale) && scale > 0)) return;
  contentScale_ = scale;
  if (painter_) painter_->setScaleFactor(scale);
  createCurveBitmap();
  invalidate();
}

void ParamEqCurveDisplay::notify(ISubject*, IMessage& message) {
  const int32_t w = std::max(0, getClientRect().getWidth());
  // A message without an argument yields -1, which the range checks below reject.
  auto indexOf = [&message]() { return message.getArgCount() > 0 ? message.getArg(0).asInt() : -1; };
  if (messageHasId(message, "eqBandChanged")) {
    const int32_t band = indexOf();
    if (!bands_ || band < 0 || band >= bandCount()) return;
    // One curve is enough: drawCurves builds the sum anew from all caches, so the other bands need
    // not be asked again.
    recomputeBand(band, w);
    curvesDirty_ = true;
  } else if (messageHasId(message, "eqCurrentChanged")) {
    updateOpacity();
    curvesDirty_ = true;
  } else if (messageHasId(message, "filterChanged")) {
    const int32_t filter = indexOf();
    if (!bands_ || filter < 0 || filter >= static_cast<int32_t>(filterCaches_.size())) return;
    recomputeFilter(filter, w);
    curvesDirty_ = true;
  } else if (messageHasId(message, "spectrumConfigChanged") && spectrum_) {
    SpectrumSettings settings;
    if (!spectrum_->getConfig(settings) && bands_) {
      // Clears anything the failed getConfig may have written before the model's ranges go in.
      settings = SpectrumSettings{};
      const EqDisplayRange& range = bands_->getDisplayRange();
      settings.minFreq = range.minFreq;
      settings.maxFreq = range.maxFreq;
      settings.minLevel = range.minLevel;
      settings.maxLevel = range.maxLevel;
      settings.flags |= SpectrumSettings::kKeepLevelMapping;
    }
    if (painter_) {
      painter_->setSampleRate(spectrum_->getSampleRate());
      painter_->setConfig(settings);
      painter_->setLineStep(spectrum_->getLineStep());
    }
    lastUpdate_ = SystemClock::now() - kUpdateInterval;
  } else {
    // An unknown message leaves the view untouched and causes no repaint.
    return;
  }
  invalidate();
}

// --- drawing -------------------------------------------------------------------------

std::string ParamEqCurveDisplay::bandInfoText(float freq, float gain) {
  char text[96];
  // 2500 with gain -3 gives "2.5k | -3.0dB". The unit is chosen before rounding, so 999.96 reads
  // "1000.0Hz", not "1.0k".
  if (freq < 1000.f)
    std::snprintf(text, sizeof text, "%.1fHz", static_cast<double>(freq));
  else
    std::snprintf(text, sizeof text, "%.1fk", static_cast<double>(freq) / 1000.0);
  std::string out(text);
  // Tests the exact value, so a gain of 0.04 still appears, as "0.0dB".
  if (gain != 0.f) {
    std::snprintf(text, sizeof text, " | %.1fdB", static_cast<double>(gain));
    out += text;
  }
  return out;
}

void ParamEqCurveDisplay::drawBandInfo(IGraphics& port, float freq, float gain) {
  VisualStyle style(getVisualStyle());
  const Font font = style.getFont("bandinfofont", style.getFont("textfont", UserControl::getDefaultFont()));
  float size = font.size;
  if (!(std::isfinite(size) && size > 0.f)) size = UserControl::getDefaultFont().size;
  const Rect client = getClientRect();
  // The bar is slightly taller than its text: size 12 gives 15.5, cut to 15 pixels.
  const int32_t barHeight = PixelMath::truncToPixel(size + 3.5f);
  const Rect bar{0, client.getHeight() - barHeight, client.getWidth(), client.getHeight()};
  port.fillRect(bar, Brush(style.getColor("bandinfoback", Color::kBlack)));
  port.drawText(bar, bandInfoText(freq, gain), font, Brush(style.getColor("textColor", kLightGrey)),
                kAlignHCenter | kAlignVCenter);
}

void ParamEqCurveDisplay::drawCurves(IGraphics& port) {
  const int32_t w = static_cast<int32_t>(sum_.size());
  // Restarts from zero on each pass; otherwise the levels would pile up from one paint to the
  // next.
  std::fill(sum_.begin(), sum_.end(), 0.f);
  auto addUp = [this, w](const std::vector<float>& values) {
    // The shorter length bounds the loop, so a cache whose width differs from the sum's is never
    // read or written past its end.
    const int32_t n = std::min(w, static_cast<int32_t>(values.size()));
    for (int32_t i = 0; i < n; ++i) sum_[static_cast<size_t>(i)] += values[static_cast<size_t>(i)];
  };
  // Filters count towards the sum but get no curve or handle of their own.
  for (const EqFilterCurveCache& filter : filterCaches_)
    if (filter.valid) addUp(filter.values);
  if (!bands_) return;
  VisualStyle style(getVisualStyle());
  const int32_t count = bandCount();
  // Three different bands meet below: the model's current one and the hovered selectedBand_ have
  // their curves emphasised, while the model's selected one has its handle ringed.
  const int32_t current = bands_->getCurrentBand();
  // A passive display is a small preview: the sum alone.
  const bool allShown =
      bands_->hasStickySelection() == 1 || (!isPassive() && style.getMetric("drawAllBands", 1.f) != 0.f);
  for (int32_t n = 0; n < count; ++n) {
    const EqBandCurveCache& band = bandCaches_[static_cast<size_t>(n)];
    // An inactive band is left out of the sum and shows no curve, yet its handle is still drawn
    // further down.
    if (!band.valid || !band.active) continue;
    addUp(band.values);
    const bool worked = n == current || n == selectedBand_;
    if (allShown || worked) {
      CurveStyle curve = bandStyle_;
      curve.color = bandColorOf(n, count);
      // The band worked on stands out from the faint rest.
      if (worked) curve.opacity = std::min(1.f, curve.opacity * 2.5f);
      CurvePathPainter::paint(curve, port, band.values.data(), std::min(w, static_cast<int32_t>(band.values.size())));
    }
  }
  // Painted after the band curves, so the sum lies on top of them.
  CurvePathPainter::paint(sumStyle_, port, sum_.data(), w);
  if (isPassive() || count == 0) return;
  const int32_t selected = bands_->getSelectedBand();
  Font numberFont = GetGraphicsHelper()->getDefaultFont();
  numberFont.size = style.getMetric("handleNumberSize", 9.f);
  numberFont.style = Font::kBold;
  auto drawHandle = [&](int32_t j) {
    const EqBandCurveCache& band = bandCaches_[static_cast<size_t>(j)];
    // In micro mode only the hovered band shows a handle, and its info bar takes the place of the
    // number.
    if (!band.valid || (isMicro() && j != selectedBand_)) return;
    handlePainter_.handleColor = bandColorOf(j, count);
    handlePainter_.ringColor = style.getColor("handleHiLite", Color::kWhite);
    int32_t flags = 0;
    if (j == selected) flags |= CurveHandlePainter::kRing;
    if (band.active) flags |= CurveHandlePainter::kOutline;
    if (j == selectedBand_) flags |= 2;  // the hovered band; the handle painter draws it alike
    handlePainter_.paint(band.freq, band.gain, port, flags);
    if (isMicro()) {
      if (band.active) drawBandInfo(port, band.freq, band.gain);
      return;
    }
    // The band's number above right of its handle, as the band rows count.
    Point c;
    if (!handlePainter_.centreOf(band.freq, band.gain, c)) return;
    // The box starts one ring offset to the right of the centre and ends just above it. For a
    // centre at (100, 50) and r = 4 it spans x 104 to 120 and y 34 to 47.
    const int32_t r = handlePainter_.ringOffset;
    const uint32_t color = j == selected ? handlePainter_.ringColor : handlePainter_.handleColor;
    port.drawText(Rect{c.x + r, c.y - r - 12, c.x + r + 16, c.y - r + 1}, std::to_string(j + 1), numberFont,
                  Brush(Color::withAlpha(
                      color, PixelMath::alphaOf(band.active ? handlePainter_.opacity : handlePainter_.opacity * 0.6f))),
                  kAlignLeft | kAlignBottom);
  };
  for (int32_t j = 0; j < count; ++j)
    if (j != selected) drawHandle(j);
  // The range check also covers a model with nothing selected and one whose selected band lies
  // beyond the cached bands.
  if (selected >= 0 && selected < count) drawHandle(selected);  // on top of its neighbours
}

uint32_t ParamEqCurveDisplay::bandColorOf(int32_t band, int32_t count) const {
  VisualStyle style(getVisualStyle());
  return style.getColor(colorNameOf(band, count), kBandColors[colorIndexOf(band, count)]);
}

void ParamEqCurveDisplay::drawSpectrum(IGraphics& port) {
  if (!painter_ || !spectrum_ || !spectrum_->isOn() || isMicro()) return;
  const int32_t mode = spectrum_->getMode();
  if (mode <= 0 || getClientRect().getWidth() <= 100) return;
  SpectrumFrame frame;
  bool isNew = false;
  if (mode == 2 && spectrum_->hasSecondFrame() && spectrum_->getFrame(frame, isNew, 1)) {
    // The second frame is drawn in the side colour.
    const uint32_t own = painter_->curveColor;
    painter_->curveColor = painter_->sideColor;
    painter_->paint(port, frame);
    painter_->curveColor = own;
  }
  // Starts the main frame empty, so nothing from the second frame carries over.
  frame = SpectrumFrame{};
  if (!spectrum_->getFrame(frame, isNew, 0)) return;
  const int64_t now = SystemClock::now();
  // A draw less than 20 ms after the last update only repaints: with lastUpdate_ at 1000, time
  // 1015 repaints and 1020 paints. From mode 7 on, a frame that is not new is repainted however
  // much time has passed.
  if ((!isNew && mode >= 7) || now - lastUpdate_ < kUpdateInterval) {
    painter_->repaint(port, frame);
  } else {
    lastUpdate_ = now;
    painter_->paint(port, frame);
  }
}

void ParamEqCurveDisplay::draw(const DrawEvent& event) {
  ParamDisplay::draw(event);
  if (!event.graphics) return;
  IGraphics& port = *event.graphics;
  VisualStyle style(getVisualStyle());
  if (gridLayer_)
    port.drawImageAt(gridLayer_.get(), Point{0, 0}, nullptr);
  else if (style.getMetric("drawGrid", 1.f) != 0.f)
    drawZeroLine(port);
  drawSpectrum(port);
  if (!curveBitmap_) {
    drawCurves(port);
    return;
  }
  // While only the spectrum moves, the finished bitmap is reused and the curves are not computed
  // again.
  if (curvesDirty_) {
    curveBitmap_ = newLayer();  // a new bitmap starts cleared
    auto curves = curveBitmap_ ? adoptReference(GetGraphicsHelper()->createGraphics(curveBitmap_.get())) : nullptr;
    if (curves) drawCurves(*curves);
    curvesDirty_ = false;
  }
  if (curveBitmap_) port.drawImageAt(curveBitmap_.get(), Point{0, 0}, nullptr);
}

// --- mouse ---------------------------------------------------------------------------

float ParamEqCurveDisplay::frequencyAt(float x) const {
  return frequencyMapping_.getValue(pixelXMapping_.getNormalized(x));
}

float ParamEqCurveDisplay::levelAt(float y) const {
  // Undoes the vertical flip used to place the handles, so a handle's row leads back to its level,
  // apart from pixel rounding.
  return levelMapping_.getValue(1.f - pixelYMapping_.getNormalized(y));
}

void ParamEqCurveDisplay::selectBand(int32_t band) {
  // Pointer moves within one band end here, without a redraw.
  if (band == selectedBand_) return;
  selectedBand_ = band;
  curvesDirty_ = true;
  invalidate();
}

int32_t ParamEqCurveDisplay::hitTest(const Point& p, Point* grabOffset) const {
  VisualStyle style(getVisualStyle());
  const int32_t c = PixelMath::truncToPixel(style.getMetric("handleSnap", 8.f));
  const float offLimit = style.getMetric("limitOffSnap", 1.f);
  const int32_t snapMode = PixelMath::truncToPixel(offLimit);
  const int32_t width = getClientRect().getWidth();
  int32_t candidate = -1;
  // Starting at the full width means an inactive band must lie closer than that to become a
  // candidate at all.
  double best = width;
  Point candidateCentre;
  for (int32_t band = 0; band < bandCount(); ++band) {
    const EqBandCurveCache& cache = bandCaches_[static_cast<size_t>(band)];
    if (!cache.valid) continue;
    const Point centre{
        PixelMath::truncToPixel(pixelXMapping_.getValue(frequencyMapping_.getNormalized(cache.freq)) + 0.5f),
        PixelMath::truncToPixel(pixelYMapping_.getValue(1.f - levelMapping_.getNormalized(cache.gain)) + 0.5f)};
    if (snapMode == 2 || cache.active) {
      // With a snap of 8 and a centre at 100, columns 92 to 108 hit, both ends included. Returning
      // at once lets a box hit win over an inactive candidate found earlier in the loop.
      if (centre.x - c <= p.x && p.x < centre.x + c + 1 && centre.y - c <= p.y && p.y < centre.y + c + 1) {
        if (grabOffset) *grabOffset = Point{p.x - centre.x, p.y - centre.y};
        return band;
      }
    } else {
      const double distance = std::abs(static_cast<double>(p.x) - centre.x);
      // The strict comparison keeps the earlier band when two are equally near.
      if (distance < best) {
        best = distance;
        candidate = band;
        candidateCentre = centre;
      }
    }
  }
  // For a width of 400 and the default metric the limit is 40: an inactive band 39 columns away is
  // taken, one 40 away is not.
  const double limit = offLimit < 1.f ? width : width / 10.0;
  if (candidate < 0 || !(best < limit)) return -1;
  if (grabOffset) *grabOffset = Point{p.x - candidateCentre.x, p.y - candidateCentre.y};
  return candidate;
}

IMouseHandler* ParamEqCurveDisplay::createMouseHandler(const MouseEvent& event) {
  if (isPassive() || !bands_) return nullptr;
  Point grab;
  const int32_t band = hitTest(event.where, &grab);
  if (band < 0) return nullptr;
  VisualStyle style(getVisualStyle());
  const int32_t useOffset = PixelMath::truncToPixel(style.getMetric("useOffset", 1.f));
  Point offset = grab;
  // The default 1 keeps the distance from the handle's centre: a press at (103, 48) on a handle at
  // (100, 50) passes (3, -2). The value 0 drops it, and 2 replaces it with a fixed offset on both
  // axes.
  if (useOffset == 0) {
    offset = Point{0, 0};
  } else if (useOffset == 2) {
    const int32_t fixed = PixelMath::truncToPixel(style.getMetric("fixedOffset", 10.f));
    offset = Point{fixed, fixed};
  }
  auto* handler = new (std::nothrow) EqBandDragHandler(this, band, offset);
  if (handler) handler->flags |= 1u | 4u;
  return handler;
}

bool ParamEqCurveDisplay::onKeyDown(GuiEvent& event) {
  const auto& key = static_cast<const KeyEvent&>(event);
  // putBack runs only for Escape during a drag, and its answer decides whether the key counts as
  // handled.
  return key.getCode() == KeyEvent::kEscape && dragHandler_ && dragHandler_->putBack();
}

bool ParamEqCurveDisplay::onMouseMove(const MouseEvent& event) {
  if (isPassive()) return false;
  const int32_t band = hitTest(event.where);
  // The model hears only of changes, including -1 when the pointer leaves the handles. In micro
  // mode it is told even if its selection is sticky.
  if (band != selectedBand_) {
    selectBand(band);
    if (bands_ && (bands_->hasStickySelection() == 0 || isMicro())) bands_->setCurrentBand(band);
  }
  return true;
}

bool ParamEqCurveDisplay::onMouseType4(const MouseEvent&) {
  if (isPassive()) return false;
  if (selectedBand_ != -1) {
    selectBand(-1);
    if (bands_ && bands_->hasStickySelection() == 0) bands_->setCurrentBand(-1);
  }
  return true;
}

bool ParamEqCurveDisplay::onWheel(GuiEvent& event) {
  if (event.eventClass != EventClass::kWheel || isPassive() || !bands_) return false;
  const auto& wheel = static_cast<const WheelEvent&>(event);
  const int32_t band = hitTest(wheel.where);
  // hitTest can also answer an inactive band by its column, so the active test is needed here as
  // well.
  if (band < 0 || !bandCaches_[static_cast<size_t>(band)].active) return false;
  bands_->setCurrentBand(band);
  const float q = bands_->getBandQ(band);
  float next = q;
  if (wheel.direction == WheelEvent::kDown)
    next = q - kQStep;
  else if (wheel.direction == WheelEvent::kUp)
    next = q + kQStep;
  // Any other wheel direction leaves q unchanged: the event still counts as handled and the band
  // becomes current, but no edit is opened.
  if (next != q) {
    // The change is enclosed by editBand(true) and editBand(false), with bandEditDone sent before
    // the edit closes; keep this order.
    bands_->editBand(band, true);
    bands_->setBandQ(band, next);
    bands_->bandEditDone(band, 1);
    bands_->editBand(band, false);
  }
  return true;
}
