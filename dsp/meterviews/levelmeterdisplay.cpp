/*
 * Draws a level meter from two bitmaps prepared in advance: a background with ticks and labels,
 * and a strip picture coloured over the full range. Rendering reads the style, then takes both
 * bitmaps from a shared cache or paints them; drawing only copies the parts of the strips that the
 * current values reach, and adds markers on top. Attaching renders first and then registers with
 * the model, and removal undoes both. Channel and range changes, like size, display scale and
 * style, render again, while changed values only repaint.
 */
#include "dsp/meterviews/levelmeterdisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "appshell/views/visualstyle.h"
#include "core/object/translatedstring.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "dsp/curves/paramvalue.h"
#include "dsp/meterviews/meterrendercache.h"
#include "dsp/meterviews/stylekeyrecorder.h"
#include "dsp/styles/pixelmath.h"
#include "params/parameters/paramref.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/views/tooltipevent.h"

DEFINE_CLASS(LevelMeterDisplay, UserControl, "LevelMeterDisplay");

namespace {

using PixelMath::roundToPixel;

const char* const kScope = "LevelMeterDisplay";
const TranslatedString kIntegratedLufs(kScope, "Integrated: %(1:1) LUFS");
const TranslatedString kIntegratedLu(kScope, "Integrated: %(1:1) LU");
const TranslatedString kLoudnessRange(kScope, "Loudness Range: %(1:1) LU");
const TranslatedString kShortTerm(kScope, "Short-Term | Momentary");
const TranslatedString kPeakHoldStereo(kScope, "Peak Hold L: %(1:1) dB - R: %(2:1) dB");
const TranslatedString kPeakHold(kScope, "Peak Hold: %(1:1) dB");

constexpr uint32_t kMarkerShade = Color::make(33, 33, 33, 127);

// Distances along a meter, counted from the bottom of the range, and the
// rectangles they span in a bitmap of the client length.
struct Along {
  bool vertical;
  int32_t length;

  int32_t distance(double p) const {
    // Vertical distances are rounded from the top and then turned round, as Area::pixel rounds its
    // coordinates. With length 200 and p = 0.25 the pixel from the top is 150 and the distance 50.
    return vertical ? length - roundToPixel((1 - p) * length) : roundToPixel(p * length);
  }
  // Distances count upwards but y counts downwards, so a vertical span swaps its ends: 10 to 30 of
  // length 100 becomes y 70 to 90. Ends outside the bitmap are cut off, and a span with nothing
  // left is an empty rectangle, which fillSpan skips.
  Rect span(int32_t a0, int32_t a1, int32_t cross, int32_t size) const {
    a0 = std::clamp(a0, 0, length);
    a1 = std::clamp(a1, 0, length);
    if (a1 <= a0) return Rect{};
    return vertical ? Rect{cross, length - a1, cross + size, length - a0} : Rect{a0, cross, a1, cross + size};
  }
  PointF point(int32_t a) const {
    return vertical ? PointF{0.f, static_cast<float>(length - a)} : PointF{static_cast<float>(a), 0.f};
  }
};

void fillSpan(IGraphics& port, const Along& along, int32_t a0, int32_t a1, int32_t cross, int32_t size, uint32_t from,
              uint32_t to, bool gradient) {
  Rect r = along.span(a0, a1, cross, size);
  if (r.isEmpty()) return;
  if (gradient)
    port.fillRect(r, GetGraphicsHelper()->createGradientBrush(from, along.point(a0), to, along.point(a1)));
  else
    port.fillRect(r, Brush(from));
}

std::string formatted(const TranslatedString& format, double a, double b = 0) {
  String text;
  // Both values are always passed; a text with a single value has no %(2:1) and so leaves the
  // second unused.
  Variant args[2] = {Variant(a), Variant(b)};
  text.appendFormat(format.getText(), args, 2);
  return toUtf8(text);
}

}  // namespace

LevelMeterDisplay::LevelMeterDisplay() = default;

LevelMeterDisplay::LevelMeterDisplay(MeterDisplayModel* model, const Rect& bounds)
    : UserControl(bounds, StyleFlags{kOpaque, 0}), model_(model) {}

// The copy shares the model but takes over neither the bitmaps nor the registration. It gets its
// own of both when it is attached.
LevelMeterDisplay::LevelMeterDisplay(const LevelMeterDisplay& other)
    : UserControl(other), MeterDisplayModel::Observer(), model_(other.model_), scaleFactor_(other.scaleFactor_) {}

LevelMeterDisplay::~LevelMeterDisplay() {
  // The model's list holds bare pointers, so a view that is still registered must leave it before
  // its memory goes.
  if (observing_ && model_) model_->removeObserver(static_cast<MeterDisplayModel::Observer*>(this));
}

int32_t LevelMeterDisplay::shownChannels() const {
  if (!model_) return 0;
  // A loudness meter shows two strips whatever the channel count, because drawValues puts a
  // different loudness reading in each.
  return model_->hasFlag(MeterModelFlags::kLoudness) ? 2 : model_->getChannelCount();
}

// Builds the text that identifies a pair of bitmaps in the cache. Whatever paintBackground or
// paintBands reads must show up in it, or two meters that look different would share bitmaps. The
// style part comes from the recorder, so look_.read must have run on the same recorder first.
std::string LevelMeterDisplay::renderKey(const StyleKeyRecorder& style) const {
  Rect client = getClientRect();
  std::string key = style.getKey();
  char text[256];
  // Only flags that alter the painted bitmaps count here. Flags such as kBars, kDots or kPeakLines
  // act in drawValues, so meters that differ only in those can share an entry.
  const uint32_t painted = MeterModelFlags::kFaderLaw | MeterModelFlags::kKSystem | MeterModelFlags::kMarkAtMaximum |
                           MeterModelFlags::kLoudness;
  if (model_) {
    // The %a format writes floating-point numbers exactly in hexadecimal, so two close but
    // different levels cannot round to the same key.
    std::snprintf(text, sizeof text, "size=%d %d\nchannels=%d\nscale=%a\nflags=%x\nrange=%a %a\nlevels=%a %a\n",
                  client.getWidth(), client.getHeight(), shownChannels(), static_cast<double>(scaleFactor_),
                  model_->getFlags() & painted, static_cast<double>(model_->getMinimum()),
                  static_cast<double>(model_->getMaximum()), static_cast<double>(model_->getWarningLevel()),
                  static_cast<double>(model_->getClipLevel()));
    key += text;
    CString marks;
    model_->cacheKey(marks);
    key += "marks=";
    key += marks.str();
  } else {
    std::snprintf(text, sizeof text, "size=%d %d\nscale=%a\nno model\n", client.getWidth(), client.getHeight(),
                  static_cast<double>(scaleFactor_));
    key += text;
  }
  return key;
}

// Brings look_, overlay_, bands_ and background_ up to date for the present size, scale factor,
// style and model. It does not ask for a repaint; callers that need one call invalidate
// afterwards.
void LevelMeterDisplay::render() {
  const Rect client = getClientRect();
  const int32_t w = client.getWidth(), h = client.getHeight();
  StyleKeyRecorder style(getVisualStyle());
  look_.read(&style, model_.get(), w, h, shownChannels());
  // Read through a plain VisualStyle and not the recorder: drawLoudness draws this image live, so
  // it is no part of the cached bitmaps or their key.
  overlay_.assign(VisualStyle(getVisualStyle()).getImage("ebu.LRAOverlay"));
  MeterRenderCache& cache = MeterRenderCache::displayCache();
  const std::string key = renderKey(style);
  if (const MeterRenderCache::Entry* hit = cache.find(key)) {
    bands_ = hit->first;
    background_ = hit->second;
    // The layout comes along with the bitmaps, so that drawValues looks for the strips where they
    // were painted.
    look_.layout = hit->layout;
    return;
  }
  IGraphicsHelper* helper = GetGraphicsHelper();
  // Paints one bitmap with the given member function. Sizes are raised to at least 1 by 1, since a
  // view can have no extent yet. When no bitmap can be created the result is null, which draw
  // checks before it uses either bitmap.
  auto paintInto = [&](int32_t bw, int32_t bh, void (LevelMeterDisplay::*paint)(IGraphics&) const) {
    auto bitmap =
        adoptReference(helper->createBitmap(std::max(bw, 1), std::max(bh, 1), IBitmap::kOpaque, scaleFactor_));
    if (!bitmap) return ObjectReference<IImage>();
    if (auto port = adoptReference(helper->createGraphics(bitmap.get()))) (this->*paint)(*port);
    return ObjectReference<IImage>(bitmap.get());
  };
  IImage* back = look_.backImage.get();
  // With fixedStripes set, a back image of exactly the client size serves as the background
  // itself. Any other size goes through paintBackground, which adds ticks and labels.
  if (look_.fixedStripes && back && back->getWidth() == w && back->getHeight() == h)
    background_ = look_.backImage;
  else
    background_ = paintInto(w, h, &LevelMeterDisplay::paintBackground);
  const int32_t s = look_.layout.stripSize;
  // Three strips lie side by side without gaps: channel 0 at 0, channel 1 at s and the dots at 2 *
  // s. A vertical meter 200 high with strips of 8 gets a bitmap of 24 by 200. A ready-made stripe
  // image must have exactly this size to be used.
  const int32_t bw = look_.layout.vertical ? 3 * s : w, bh = look_.layout.vertical ? h : 3 * s;
  IImage* stripes = look_.fixedStripes.get();
  if (stripes && stripes->getWidth() == bw && stripes->getHeight() == bh)
    bands_ = look_.fixedStripes;
  else
    bands_ = paintInto(bw, bh, &LevelMeterDisplay::paintBands);
  if (look_.cached) cache.add(MeterRenderCache::Entry{key, bands_, background_, look_.layout, style.getImages()});
}

void LevelMeterDisplay::paintBackground(IGraphics& port) const {
  const Rect client = getClientRect();
  const int32_t w = client.getWidth(), h = client.getHeight();
  const MeterLayout& l = look_.layout;
  if (IImage* image = look_.backImage.get()) {
    if (look_.backColor != 0) port.fillRect(client, Brush(look_.backColor));
    // Source and target are the same rectangle, so the image is not shifted; the columns taken by
    // labels on the left are merely left out and keep the back colour.
    int32_t skip = l.textLeft ? l.scaleSize : 0;
    Rect part{skip, 0, image->getWidth(), image->getHeight()};
    port.drawImage(image, part, part, nullptr);
  } else {
    port.fillRect(client, Brush(look_.backColor));
  }
  const bool two = shownChannels() >= 2;
  const int32_t across = two ? 2 * l.stripSize + l.stripGap : l.stripSize;
  const int32_t orientation = l.vertical ? ScaleStyle::kVertical : ScaleStyle::kHorizontal;
  Rect strips;
  if (l.vertical) {
    // Labels on the left without a text offset take the place of the left padding, so the strips
    // then start right after them.
    int32_t x = l.textLeft && l.textOffset == 0 ? l.scaleSize : l.paddingLeft;
    strips = Rect{x, l.paddingTop, x + across, h - l.paddingBottom};
  } else {
    strips = Rect{l.paddingLeft, l.paddingTop, w - l.paddingRight, l.paddingTop + across};
  }
  look_.scale.paintTicks(port, strips, orientation);
  if (l.scaleSize <= 0) return;
  if (l.vertical) {
    int32_t x = l.textLeft ? 0 : w - l.paddingRight - l.scaleSize;
    Rect band{x, l.paddingTop, x + l.scaleSize, h - l.paddingBottom};
    look_.scale.paintLabels(port, band, band.getHeight(), orientation);
  } else {
    Rect band{0, h - l.paddingBottom - l.scaleSize, w, h - l.paddingBottom};
    look_.scale.paintLabels(port, band, w, orientation);
  }
}

// Paints the strips as if every value stood at the top of the range; drawValues later reveals the
// part that is reached. Both channel strips are painted even for one channel, so the offsets into
// the bitmap stay fixed.
void LevelMeterDisplay::paintBands(IGraphics& port) const {
  const Rect client = getClientRect();
  const MeterLayout& l = look_.layout;
  const int32_t s = l.stripSize;
  if (s <= 0 || !model_) return;
  const Along along{l.vertical, l.vertical ? client.getHeight() : client.getWidth()};
  const MeterScaleCurve* curve = model_->getScaleCurve();
  auto positionOf = [&](float level) {
    return curve->toDisplay((static_cast<double>(level) - model_->getMinimum()) * model_->getInverseSpan());
  };
  // With a range of -60 to +6, a warning level of -6, a clip level of 0 and neither fader law nor
  // interpolator, the positions are 54 / 66 and 60 / 66. On a length of 200 that puts warn at 164
  // and clip at 182. Levels outside the range are clamped by toDisplay and land on an end.
  const int32_t warn = along.distance(positionOf(model_->getWarningLevel()));
  const int32_t clip = along.distance(positionOf(model_->getClipLevel()));
  const int32_t top = along.length;

  // The dot strip.
  fillSpan(port, along, 0, warn, 2 * s, s, look_.minDot, look_.warnDot, true);
  fillSpan(port, along, warn, clip, 2 * s, s, look_.warnDot, look_.clipDot, true);
  fillSpan(port, along, clip, top, 2 * s, s, look_.clipDot, look_.maxDot, true);

  uint32_t minBand = look_.minBand, warnBand = look_.warnBand, clipBand = look_.clipBand, maxBand = look_.maxBand;
  IImage* image = look_.backImage.get();
  if (image) {
    // Over an image the colours become a tint with the gradient opacity, so that the image drawn
    // beneath them shows through.
    const uint32_t alpha = PixelMath::alphaOf(look_.gradientOpacity);
    minBand = Color::withAlpha(minBand, alpha);
    warnBand = Color::withAlpha(warnBand, alpha);
    clipBand = Color::withAlpha(clipBand, alpha);
    maxBand = Color::withAlpha(maxBand, alpha);
  }
  const bool graded = !model_->hasFlag(MeterModelFlags::kKSystem) && !look_.noGradient;
  const int32_t acrossStart = l.vertical ? l.paddingLeft : l.paddingTop;
  for (int32_t c = 0; c < 2; ++c) {
    const int32_t cross = c * s;
    if (image) {
      Rect band = along.span(0, top, cross, s);
      // Each strip takes the piece of image that lies behind it in the view, where a padding and a
      // gap count, though the strips touch in this bitmap. With padding 4, strips of 8 and a gap
      // of 2, channel 1 reads from 14 and is painted at 8.
      int32_t from = acrossStart + c * (s + l.stripGap);
      Rect under = l.vertical ? Rect{from, 0, from + s, top} : Rect{0, from, top, from + s};
      port.drawImage(image, under, band, nullptr);
    }
    if (graded) {
      fillSpan(port, along, 0, warn, cross, s, minBand, warnBand, true);
      fillSpan(port, along, warn, clip, cross, s, warnBand, clipBand, true);
      fillSpan(port, along, clip, top, cross, s, clipBand, maxBand, true);
    } else {
      // Flat bands with short blends across the limits. With warn at 164 and clip at 182 the
      // colour is flat up to 162, blends to 166, is flat to 181, blends to 183 and is flat to the
      // top. The maximum colour plays no part here.
      fillSpan(port, along, 0, warn - 2, cross, s, minBand, minBand, false);
      fillSpan(port, along, warn - 2, warn + 2, cross, s, minBand, warnBand, true);
      fillSpan(port, along, warn + 2, clip - 1, cross, s, warnBand, warnBand, false);
      fillSpan(port, along, clip - 1, clip + 1, cross, s, warnBand, clipBand, true);
      fillSpan(port, along, clip + 1, top, cross, s, clipBand, clipBand, false);
    }
  }
  if (!image) {
    // A copy, because the fainter grid over the bands must not change the opacity of the scale
    // that paintBackground uses. The grid covers the two channel strips and leaves out the dots.
    ScaleStyle ticks = look_.scale;
    ticks.setColorAlpha(PixelMath::alphaOf(look_.bandGridOpacity));
    ticks.paintTicks(port, along.span(0, top, 0, 2 * s), l.vertical ? ScaleStyle::kVertical : ScaleStyle::kHorizontal);
  }
  if (IImage* overlay = look_.overlay.get()) {
    Rect whole{0, 0, overlay->getWidth(), overlay->getHeight()};
    for (int32_t c = 0; c < 2; ++c) port.drawImage(overlay, whole, along.span(0, top, c * s, s), nullptr);
  }
}

// Answers the display position of a role's value, or -1 when there is no parameter or the value is
// not finite. The drawing code takes only positions above 0, so -1 means that nothing is drawn.
float LevelMeterDisplay::valueOf(int32_t role, int32_t channel) const {
  IParameter* p = model_ ? model_->getChannel(role, channel) : nullptr;
  if (!p) return -1.f;
  double v = ParamRef(p).getDisplayNormalized();
  return std::isfinite(v) ? static_cast<float>(v) : -1.f;
}

float LevelMeterDisplay::loudnessOf(int32_t index) const {
  IParameter* p = model_ ? model_->getLoudnessParameter(index) : nullptr;
  if (!p) return -1.f;
  double v = ParamRef(p).getDisplayNormalized();
  return std::isfinite(v) ? static_cast<float>(v) : -1.f;
}

namespace {

// The meter area: the client less the paddings, its origin moved past the
// labels when they stand left of the strips.
struct Area {
  int32_t left, top, width, height;
  bool vertical;

  static Area of(const Rect& client, const MeterLayout& l) {
    // Labels move the origin only when they stand left of a vertical meter without a text offset;
    // otherwise the left padding sets it.
    const bool shift = l.textLeft && l.scaleSize > 0 && l.textOffset == 0 && l.vertical;
    return Area{shift ? l.scaleSize : l.paddingLeft, l.paddingTop, client.getWidth() - l.paddingLeft - l.paddingRight,
                client.getHeight() - l.paddingTop - l.paddingBottom, l.vertical};
  }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  /// The client coordinate along the meter of position p (x, or y from the top).
  int32_t pixel(double p) const {
    // Position 1 is the top of a vertical area and 0 its lower end: with top 5 and height 100, p =
    // 0.25 gives y = 80.
    return vertical ? top + roundToPixel((1 - p) * height) : left + roundToPixel(p * width);
  }
  int32_t bottomEnd() const { return vertical ? top + height : left; }
};

}  // namespace

// Relies on draw having checked that model_ and bands_ are there. Later pieces cover earlier ones,
// so the peak line lies over the bar and the dots lie over both.
void LevelMeterDisplay::drawValues(IGraphics& port) const {
  const Rect client = getClientRect();
  const MeterLayout& l = look_.layout;
  const Area area = Area::of(client, l);
  if (area.isEmpty()) return;
  const int32_t s = l.stripSize;
  IImage* bands = bands_.get();
  // Copies the part [a, b) along of bitmap strip source into view strip target.
  auto copy = [&](int32_t source, int32_t target, int32_t a, int32_t b) {
    if (b <= a || s <= 0) return;
    Rect from = l.vertical ? Rect{source, a, source + s, b} : Rect{a, source, b, source + s};
    Rect to = l.vertical ? Rect{target, a, target + s, b} : Rect{a, target, b, target + s};
    port.drawImage(bands, from, to, nullptr);
  };
  auto bar = [&](int32_t source, int32_t target, float value) {
    // Written as a negated comparison so that a NaN is turned away together with 0 and the -1 of a
    // missing value.
    if (!(value > 0.f)) return;
    int32_t px = area.pixel(value);
    if (l.vertical)
      copy(source, target, px, area.top + area.height);
    else
      copy(source, target, area.left, px);
  };
  // A piece of width ending at the value's pixel (toward the bottom of the range).
  auto piece = [&](int32_t source, int32_t target, float value, int32_t width) {
    if (!(value > 0.f)) return;
    int32_t px = area.pixel(value);
    if (l.vertical)
      copy(source, target, std::max(px, area.top), std::min(px + width, area.top + area.height));
    else
      copy(source, target, px - width, px);
  };
  const uint32_t flags = model_->getFlags();
  const bool loudness = (flags & MeterModelFlags::kLoudness) != 0;
  const bool bars = (flags & MeterModelFlags::kBars) != 0, dots = (flags & MeterModelFlags::kDots) != 0;
  const int32_t channels = shownChannels();
  for (int32_t c = 0; c < channels && c < 2; ++c) {
    const int32_t target = (l.vertical ? area.left : area.top) + c * (s + l.stripGap);
    const int32_t band = c * s, dotStrip = 2 * s;
    // On a loudness meter the first strip shows reading 1 and the second reading 0.
    float barValue = bars ? (loudness ? loudnessOf(c == 0 ? 1 : 0) : valueOf(MeterDisplayModel::kBar, c)) : -1.f;
    float dotValue = dots ? valueOf(MeterDisplayModel::kDot, c) : -1.f;
    // When dots are shown without bars, the dot value fills the strip like a bar, in the channel's
    // band colours. Beside bars it is a piece 2 pixels long taken from the dot strip.
    if (dots && !bars) {
      bar(band, target, dotValue);
    } else {
      bar(band, target, barValue);
      if ((flags & MeterModelFlags::kPeakLines) && !loudness)
        piece(band, target, valueOf(MeterDisplayModel::kPeakLine, c), l.peakHoldWidth);
      piece(dotStrip, target, dotValue, 2);
    }
    if (dots && (flags & MeterModelFlags::kDotPeakLines) && !loudness)
      piece(dotStrip, target, valueOf(MeterDisplayModel::kDotPeakLine, c), l.peakHoldWidth);
  }
}

void LevelMeterDisplay::drawLoudness(IGraphics& port) const {
  const Rect client = getClientRect();
  const MeterLayout& l = look_.layout;
  const int32_t w = client.getWidth(), h = client.getHeight();
  if (IImage* overlay = overlay_.get()) {
    const float low = loudnessOf(3), high = loudnessOf(4);
    const int32_t length = h - l.scaleSize, across = w - l.scaleSize;
    // Stretches the image between readings 3 and 4, which the tooltip subtracts to get the
    // loudness range. The higher reading is the upper edge: with low 0.25, high 0.75 and a length
    // of 200 it covers y 50 to 150.
    Rect to = l.vertical ? Rect{0, roundToPixel((1 - high) * length), across, roundToPixel((1 - low) * length)}
                         : Rect{roundToPixel(low * across), 0, roundToPixel(high * across), length};
    port.drawImage(overlay, Rect{0, 0, overlay->getWidth(), overlay->getHeight()}, to, nullptr);
  }
  const Area area = Area::of(client, l);
  const float p = loudnessOf(2);
  if (l.vertical) {
    const int32_t e = area.height;
    // The clamp keeps the marker on the meter. For a missing reading p is -1, and with a height of
    // 100 and paddings of 4 the sum is 200 + 4 - 1 = 203, which is held at 104, the lower end.
    int32_t y = std::clamp(roundToPixel((1 - p) * e) + l.paddingBottom - 1, l.paddingTop, l.paddingTop + e);
    port.fillRect(Rect{area.left, y - 2, w - l.scaleSize, y + 2}, Brush(kMarkerShade));
    port.fillRect(Rect{area.left, y - 1, w - l.scaleSize, y + 1}, Brush(l.lufsColor));
  } else {
    const int32_t g = area.width;
    int32_t x = std::clamp(g - (roundToPixel((1 - p) * g) + l.paddingRight - 1), l.paddingLeft, l.paddingLeft + g);
    port.fillRect(Rect{x - 2, 0, x + 2, h - l.scaleSize}, Brush(kMarkerShade));
    port.fillRect(Rect{x - 1, 0, x + 1, h - l.scaleSize}, Brush(l.lufsColor));
  }
}

// Draws a bar that hangs from the 0 dB line down to the reduction value, so only negative values
// show. The geometry is vertical only, and draw calls it for vertical layouts alone.
void LevelMeterDisplay::drawReduction(IGraphics& port) const {
  const Rect client = getClientRect();
  const MeterLayout& l = look_.layout;
  const Area area = Area::of(client, l);
  IParameter* p = model_->getReductionParameter();
  const float db = ParamValue::readFloat(p, 0.f);
  if (db >= 0.f) return;
  const MeterScaleCurve* curve = model_->getScaleCurve();
  const int32_t e = area.height;
  auto pixelOf = [&](float level) {
    double position = curve->toDisplay((static_cast<double>(level) - model_->getMinimum()) * model_->getInverseSpan());
    // With a range of -60 to +6, no law or interpolator, a height of 220 and no top padding, 0 dB
    // lies at y = 20 and -12 dB at y = 60, so a reduction of -12 fills 20 to 60.
    return l.paddingTop + e - roundToPixel(e * position);
  };
  // A reduction width places the bar at the right edge of the view. Without one it is 2 pixels
  // wide and set back by the label size. The offset below applies only when there are no labels.
  int32_t x = l.reductionWidth > 0 ? client.getWidth() - l.reductionWidth : area.width + l.paddingLeft - l.scaleSize;
  int32_t right = l.reductionWidth > 0 ? client.getWidth() : x + 2;
  if (l.scaleSize == 0) {
    x += l.reductionOffset;
    right += l.reductionOffset;
  }
  Rect bar{x, pixelOf(0.f), right, pixelOf(db)};
  if (!bar.intersect(Rect{area.left, area.top, area.left + area.width, area.top + area.height})) return;
  port.fillRect(bar, Brush(l.reductionColor));
  if (l.reductionFrame != 0)
    port.drawLine(Point{bar.left, bar.top}, Point{bar.left, bar.bottom - 1}, Pen(l.reductionFrameColor, 1.f));
}

// Draws a line across the meter at the last pointer place. Its colour is read on each draw and
// never enters the bitmaps, so moving the pointer needs a repaint but no render.
void LevelMeterDisplay::drawPointer(IGraphics& port) const {
  const MeterLayout& l = look_.layout;
  const Area area = Area::of(getClientRect(), l);
  VisualStyle style(getVisualStyle());
  const uint32_t color = Color::withAlpha(style.getColor("mouseposcolor", Color::kWhite),
                                          PixelMath::alphaOf(style.getMetric("mouseposopacity", 0.75f)));
  if (l.vertical)
    port.drawLine(Point{l.paddingLeft, pointer_.y}, Point{area.width, pointer_.y}, Pen(color, 1.f));
  else
    port.drawLine(Point{pointer_.x, l.paddingTop}, Point{pointer_.x, area.height}, Pen(color, 1.f));
}

void LevelMeterDisplay::draw(const DrawEvent& event) {
  if (!event.graphics) return;
  IGraphics& port = *event.graphics;
  if (background_) port.drawImageAt(background_.get(), Point{0, 0}, nullptr);
  // Without a model, without strips, with kNoValues or with paddings that use up the whole client,
  // only the background and the pointer line appear. drawValues and the two functions after it use
  // the model without checking it again.
  if (model_ && bands_ && !model_->hasFlag(MeterModelFlags::kNoValues) &&
      !Area::of(getClientRect(), look_.layout).isEmpty()) {
    drawValues(port);
    if (model_->hasFlag(MeterModelFlags::kLoudness)) drawLoudness(port);
    if (model_->hasFlag(MeterModelFlags::kReduction) && look_.layout.vertical) drawReduction(port);
  }
  if (pointerInside_) drawPointer(port);
}

std::string LevelMeterDisplay::tooltipText(const Point& p) const {
  if (!model_) return {};
  const Rect client = getClientRect();
  const double w = client.getWidth(), h = client.getHeight();
  // Turns the pointer place into a position from 0 at the low end. For a height of 100, y = 99
  // gives 0 and y = 0 gives 0.99; the guards avoid a division by zero in a view without extent.
  double position = look_.layout.vertical ? (h > 0 ? (h - p.y - 1) / h : 0) : (w > 0 ? p.x / w : 0);
  const MeterScaleCurve* curve = model_->getScaleCurve();
  // Converts positions back to dB with the curve that placed them, so the text agrees with the
  // drawing. A level that is not finite reads as 0.
  auto level = [curve](double pos) {
    double v = curve->displayToLevel(pos);
    return std::isfinite(v) ? v : 0.0;
  };
  char text[64];
  std::snprintf(text, sizeof text, "%.1f dB", level(position));
  std::string out = text;
  if (model_->hasFlag(MeterModelFlags::kLoudness)) {
    const float integrated = loudnessOf(2);
    // The range text depends on this reading too: until reading 2 is above 0, neither text
    // appears.
    if (integrated > 0.f) {
      out += "  |  " +
             formatted(model_->hasFlag(MeterModelFlags::kLufs) ? kIntegratedLufs : kIntegratedLu, level(integrated));
      out += "  |  " + formatted(kLoudnessRange, level(loudnessOf(4)) - level(loudnessOf(3)));
    }
    out += "  |  " + toUtf8(kShortTerm.getText());
  } else if (model_->hasFlag(MeterModelFlags::kPeakLines)) {
    if (shownChannels() >= 2) {
      float left = valueOf(MeterDisplayModel::kPeakLine, 0), right = valueOf(MeterDisplayModel::kPeakLine, 1);
      if (left > 0.f && right > 0.f) out += " | " + formatted(kPeakHoldStereo, level(left), level(right));
    } else {
      float peak = valueOf(MeterDisplayModel::kPeakLine, 0);
      if (peak > 0.f) out += " | " + formatted(kPeakHold, level(peak));
    }
  }
  return out;
}

// Follows the pointer through tooltip events. Showing and hiding switch the pointer line, and
// every event other than a hide refreshes the text and the line's place.
bool LevelMeterDisplay::onTooltip(GuiEvent& event) {
  if (event.eventClass != EventClass::kTooltip) return false;
  auto& tip = static_cast<TooltipEvent&>(event);
  if (tip.eventType == TooltipEvent::kHide) {
    pointerInside_ = false;
    tip.visible = false;
    invalidate();
    return true;
  }
  if (tip.eventType == TooltipEvent::kShow) {
    pointerInside_ = true;
    tip.visible = true;
  }
  std::string text = tooltipText(tip.where);
  // The event gets its copy before the text is moved into tooltip_; the other way round it would
  // receive an emptied string.
  if (text != tip.text) tip.text = text;
  tooltip_ = std::move(text);
  pointer_ = tip.where;
  invalidate();
  return true;
}

bool LevelMeterDisplay::onMouseDown(const MouseEvent& event) {
  if ((event.keys & MouseEvent::kPrimaryButton) && model_) {
    // A press of the primary button asks the model's message target to reset the levels, with the
    // model as the sender. The press still goes on to the base class.
    if (auto target = queryReference<IObserver>(model_->getMessageTarget())) {
      Message reset(CString("resetLevels"));
      target->notify(model_->asSubject(), reset);
    }
  }
  return UserControl::onMouseDown(event);
}

IUnknown* LevelMeterDisplay::getController() { return model_ ? model_->getMessageTarget() : nullptr; }

void LevelMeterDisplay::onAttached(int32_t) {
  // The scale factor must be known before render, which sizes the bitmaps with it and puts it in
  // the cache key.
  if (nativeView) scaleFactor_ = nativeView->getContentScale();
  render();
  if (nativeView) {
    VariantValue on;
    on.type = VariantValue::kInt;
    on.intValue = VisualStyle(getVisualStyle()).getMetric("tooltip", 1.f) != 0.f ? 1 : 0;
    nativeView->setProperty(INativeView::kTooltip, on);
  }
  // The model accepts the same observer twice but removes one entry at a time, so a second
  // registration would leave a pointer behind. The flag prevents that and records whether
  // registration worked.
  if (model_ && !observing_) {
    observing_ = model_->addObserver(static_cast<MeterDisplayModel::Observer*>(this));
  }
}

void LevelMeterDisplay::onRemoved(int32_t) {
  if (observing_ && model_) model_->removeObserver(static_cast<MeterDisplayModel::Observer*>(this));
  observing_ = false;
  bands_.reset();
  background_.reset();
}

void LevelMeterDisplay::onSize(const Point& size) {
  UserControl::onSize(size);
  // While the view is not registered nothing is rendered; onAttached renders at whatever size the
  // view has by then.
  if (!observing_) return;
  render();
  invalidate();
}

void LevelMeterDisplay::onDisplayEvent(const ViewEvent& event) {
  if (event.eventType != 0) return;
  float scale = 0;
  // The scale arrives as the bit pattern of a float, so its bytes are copied instead of being
  // converted as a number. A value that is not finite or not positive leaves the old factor in
  // use.
  std::memcpy(&scale, &event.data[0], sizeof scale);
  if (std::isfinite(scale) && scale > 0) scaleFactor_ = scale;
  render();
  invalidate();
}

void LevelMeterDisplay::onStyleEvent(const ViewEvent&) {
  // The headless style cannot tell which views a change concerns: every
  // style change renders again.
  render();
  invalidate();
}

void LevelMeterDisplay::meterModelChanged(int32_t code) {
  // Channels and range are painted into the bitmaps, so these two codes need a new render. Any
  // other code means new values, which a repaint shows by copying different parts of the strips.
  if (code == MeterDisplayModel::kChannelsChanged || code == MeterDisplayModel::kRangeChanged) {
    if (!observing_) return;
    render();
    invalidate();
    return;
  }
  updateClient();
  // Peak values can change while the pointer rests, so the kept text is rebuilt for the last
  // pointer place.
  if (pointerInside_ && model_ && model_->hasFlag(MeterModelFlags::kPeakLines)) tooltip_ = tooltipText(pointer_);
}
