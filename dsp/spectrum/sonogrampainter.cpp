/*
 * Draws spectra, and for the waterfall styles keeps a bitmap of past frames that moves on with
 * each new one. paint scrolls the bitmap by one line step, writes the frame's colours into the
 * freed strip and draws the result, while repaint only draws what is there. setConfig chooses the
 * axes and the direction of time, and setRect makes a new bitmap, so the history starts again
 * whenever the rectangle is set. Other styles go through to SpectrumPainter.
 */
#include "dsp/spectrum/sonogrampainter.h"

#include <algorithm>
#include <cmath>

#include "appshell/views/visualstyle.h"
#include "dsp/spectrum/sonogramtimecurve.h"
#include "dsp/spectrum/spectrumframe.h"
#include "dsp/spectrum/spectrumsettings.h"
#include "dsp/styles/pixelmath.h"
#include "platform/gui/graphics/bitmapdata.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"

namespace {

// Limits before converting, because casting a float outside the byte range is undefined; NaN fails
// the first test and gives 0.
uint8_t byteOf(float v) { return !(v > 0.f) ? 0 : (v >= 255.f ? 255 : static_cast<uint8_t>(v)); }

// prev + (next - prev) x t, per byte, limited to 0..255 and truncated.
uint32_t blend(uint32_t prev, uint32_t next, float t) {
  uint32_t out = 0;
  // Treats the word as four separate bytes, so no channel carries into its neighbour: 10 and 20 at
  // t = 0.5 give 15.
  for (int shift = 0; shift < 32; shift += 8) {
    const float a = static_cast<float>((prev >> shift) & 0xFF), b = static_cast<float>((next >> shift) & 0xFF);
    out |= static_cast<uint32_t>(byteOf(a + (b - a) * t)) << shift;
  }
  return out;
}

// The locked pixels of the waterfall and how thick a new strip is.
class Strip {
 public:
  Strip(const BitmapData& data, int32_t thickness, bool vertical)
      : data_(data), bytes_(data.bitsPerPixel / 8), vertical_(vertical) {
    // The gradient starts at the pixel beside the strip: in a bitmap that
    // small the strip gives up rows (or columns) rather than read outside.
    const int32_t room = std::max(1, (vertical ? data.height : data.width) - 1);
    // At least 1 even in a bitmap one pixel deep, which keeps the division below valid.
    e_ = std::max(1, std::min(thickness, room));
    inverse_ = 1.f / static_cast<float>(e_);
  }

  int32_t length() const { return vertical_ ? data_.width : data_.height; }

  // Writes colour at position pos along the strip (a column of the bottom
  // strip, or a row of the right one).
  void put(int32_t pos, uint32_t color) {
    if (pos < 0 || pos >= length()) return;
    const int32_t last = (vertical_ ? data_.height : data_.width) - 1;
    // A strip one pixel thick has no room for a gradient.
    if (e_ < 2) {
      write(pos, last, color);
      return;
    }
    const uint8_t* from = at(pos, last - e_);
    float acc[3] = {static_cast<float>(from[2]), static_cast<float>(from[1]),
                    static_cast<float>(from[0])};  // red, green, blue
    // The colour word has red lowest but the pixels are stored blue first, hence the swapped
    // indices when the start pixel is read above.
    const float step[3] = {(static_cast<float>(color & 0xFF) - acc[0]) * inverse_,
                           (static_cast<float>((color >> 8) & 0xFF) - acc[1]) * inverse_,
                           (static_cast<float>((color >> 16) & 0xFF) - acc[2]) * inverse_};
    for (int32_t k = 1; k < e_; ++k) {
      for (int c = 0; c < 3; ++c) acc[c] += step[c];
      write(pos, last - e_ + k,
            static_cast<uint32_t>(byteOf(acc[0])) | static_cast<uint32_t>(byteOf(acc[1])) << 8 |
                static_cast<uint32_t>(byteOf(acc[2])) << 16);
    }
    write(pos, last, color);  // the last line holds the new colour exactly
  }

 private:
  // The pixel at position pos along the strip and depth d across it.
  uint8_t* at(int32_t pos, int32_t d) const {
    // When time runs vertically the strip is a band of rows, so pos is a column; otherwise pos is
    // a row.
    const int32_t x = vertical_ ? pos : d, y = vertical_ ? d : pos;
    return data_.scan0 + static_cast<ptrdiff_t>(y) * data_.rowBytes + static_cast<ptrdiff_t>(x) * bytes_;
  }
  void write(int32_t pos, int32_t d, uint32_t color) const {
    uint8_t* p = at(pos, d);
    p[0] = static_cast<uint8_t>((color >> 16) & 0xFF);  // blue
    p[1] = static_cast<uint8_t>((color >> 8) & 0xFF);   // green
    p[2] = static_cast<uint8_t>(color & 0xFF);          // red
  }

  // Borrowed: a Strip must be used only while the bitmap is locked and data is alive.
  const BitmapData& data_;
  int32_t bytes_;
  bool vertical_;
  int32_t e_ = 1;
  float inverse_ = 1.f;
};

}  // namespace

SonogramPainter::SonogramPainter()
    : colorMap_(ObjectReference<WaterfallColorMap>::adopt(new WaterfallColorMap)), timeCurve_(makeObject<TimeCurve>()) {
  // Makes a first bitmap even for the empty rectangle, as makeWaterfall raises each side to at
  // least 1.
  setRect(Rect{});
}

SonogramPainter::~SonogramPainter() {
  waterfall_.reset();
  setXSource(nullptr);
  setYSource(nullptr);
}

void SonogramPainter::setLineStep(int32_t step) { lineStep_ = std::max(1, step); }

void SonogramPainter::updateTilt() {
  const float span = static_cast<float>(width()) * logScale_;
  // An empty width has no slope; 0 avoids the division.
  tiltPerPixel_ = span > 0.f ? 3.f / span : 0.f;
}

void SonogramPainter::setRect(const Rect& r) {
  SpectrumPainter::setRect(r);
  // The span is negative, left minus right or top minus bottom: 400 lines at 0.02 seconds each
  // give -8.
  if (isWaterfall())
    timeCurve_->setSpan(secondsPerLine_ *
                        static_cast<float>(style_ == 8 ? rect.left - rect.right : rect.top - rect.bottom));
  makeWaterfall();
  updateTilt();
}

void SonogramPainter::makeWaterfall() {
  waterfall_.reset();
  IGraphicsHelper* helper = GetGraphicsHelper();
  waterfall_ =
      adoptReference(helper->createBitmap(std::max(width(), 1), std::max(height(), 1), IBitmap::kOpaque, scaleFactor_));
  // Without a bitmap the waterfall styles draw nothing, as paint and repaint both test for it.
  if (!waterfall_) return;
  if (auto port = adoptReference(helper->createGraphics(waterfall_.get()))) paintBackground(*port);
}

void SonogramPainter::setConfig(const SpectrumSettings& s) {
  SpectrumPainter::setConfig(s);
  secondsPerLine_ = s.secondsPerLine;
  // These three are reset first so that nothing set for style 8, such as the linear frequency
  // axis, remains after a change of style.
  frequencyAxis_->setLogarithmic(true);
  flipped = false;
  timeVertical_ = true;
  float t = secondsPerLine_;
  // Styles 7 and 9 put frequency across and time down, style 8 puts time across and frequency up,
  // and the rest plot level over frequency.
  if (style_ == 7 || style_ == 9) {
    flipped = true;
    setXSource(frequencyAxis_.get());
    setYSource(timeCurve_.get());
    t = static_cast<float>(rect.top - rect.bottom) * secondsPerLine_;
  } else if (style_ == 8) {
    setXSource(timeCurve_.get());
    setYSource(frequencyAxis_.get());
    t = static_cast<float>(rect.left - rect.right) * secondsPerLine_;
    timeVertical_ = false;
    frequencyAxis_->setLogarithmic(false);
  } else {
    setXSource(frequencyAxis_.get());
    setYSource(dbAxis_.get());
  }
  timeCurve_->setSpan(t);
  colorMap_->setRange(levelMin_, levelMax_);
  updateTilt();
}

void SonogramPainter::readStyle(const IVisualStyle* visualStyle) {
  colorMap_->readStyle(visualStyle);
  SpectrumPainter::readStyle(visualStyle);
  VisualStyle style(visualStyle);
  timeCurve_->setUnits(style.getMetric("timeCurve.appendUnits", 1.f) != 0.f);
  if (isWaterfall()) {
    // Read after the base call, with the colours that then stand as defaults, so a style without
    // wf entries keeps them.
    textColor = style.getColor("wf.text", textColor);
    gridColor = style.getColor("wf.grid", gridColor);
    fineColor = style.getColor("wf.fine", fineColor);
  }
}

void SonogramPainter::paintGrid(IGraphics& port) {
  if (!isWaterfall()) {
    SpectrumPainter::paintGrid(port);
    return;
  }
  if (embeddedScale) {
    paintXLabels(port);
    paintYLabels(port);
  }
  const Rect saved = rect;
  float size = font.size;
  // An unusable font size would give a meaningless margin, so the default font's size stands in.
  if (!(std::isfinite(size) && size > 0.f)) size = GetGraphicsHelper()->getDefaultFont().size;
  const int32_t e = PixelMath::truncToPixel(size + 3.5);
  // The vertical extent ends e short of the bottom for the x grid, and the y grid below starts e
  // in from the left, leaving margins for the labels.
  setRect(Rect{saved.left, saved.top, saved.right, saved.bottom - e});
  paintXGrid(port, micro);
  setRect(Rect{saved.left + e, saved.top, saved.right, saved.bottom});
  paintYGrid(port, micro);
  // Restored through setRect, since the time span, the tilt and the bitmap follow the rectangle
  // too, and before the frame, which needs the full width and height.
  setRect(saved);
  port.frameRect(Rect{0, 0, width(), height()}, Pen(outlineColor, 1.f));
}

void SonogramPainter::repaint(IGraphics& port, const SpectrumFrame& frame) {
  if (isWaterfall()) {
    // No scrolling here: drawing the view again must not advance time.
    if (waterfall_) port.drawImageAt(waterfall_.get(), Point{0, 0}, nullptr);
    return;
  }
  SpectrumPainter::paint(port, frame);
}

void SonogramPainter::paint(IGraphics& port, const SpectrumFrame& frame) {
  if (!isWaterfall()) {
    SpectrumPainter::paint(port, frame);
    return;
  }
  if (!waterfall_) return;
  auto access = queryReference<IBitmapPixelAccess>(waterfall_.get());
  // Without pixel access no strip can be written, so the old picture is shown unscrolled.
  if (!access) {
    port.drawImageAt(waterfall_.get(), Point{0, 0}, nullptr);
    return;
  }
  // With a step of 2 and a height of 100, rows 2 to 99 move to 0 to 97 and the bottom two are free
  // for the new frame.
  if (timeVertical_)
    access->scroll(Rect{0, lineStep_, width(), height()}, Point{0, -lineStep_});
  else
    access->scroll(Rect{lineStep_, 0, width(), height()}, Point{-lineStep_, 0});
  BitmapData data;
  if (access->lock(data, 0, IBitmapPixelAccess::kLockReadWrite) != kResultOk) return;
  // Strip writes three bytes per pixel, so it needs 24 bits or more; the row length test also
  // turns away negative strides.
  const bool usable = data.scan0 && data.width > 0 && data.height > 0 && data.bitsPerPixel >= 24 &&
                      data.rowBytes >= data.width * (data.bitsPerPixel / 8);
  // Unusable data only skips the writing; the bitmap is still unlocked, and that happens before it
  // is drawn.
  if (usable) writeStrip(frame, data);
  (void)access->unlock(data);
  port.drawImageAt(waterfall_.get(), Point{0, 0}, nullptr);
}

void SonogramPainter::writeStrip(const SpectrumFrame& frame, const BitmapData& data) const {
  // The step is in logical pixels but the locked data is in bitmap pixels: 2 at a scale of 1.5
  // makes a strip 3 thick.
  const int32_t e = PixelMath::roundToPixel(lineStep_ * scaleFactor_);
  Strip strip(data, e, timeVertical_);
  // A frame without levels counts as 0 bins, so the whole strip gets the background colour.
  const int32_t n = frame.levels ? std::max(0, frame.count) : 0;
  uint32_t prev = backgroundColor;
  if (timeVertical_) {
    const int32_t pw = data.width;
    const float K = n > 0 ? static_cast<float>(pw) / static_cast<float>(n) : 0.f;
    int32_t o = 0;
    for (int32_t i = 0; i < n; ++i) {
      // With 800 columns and 200 bins K is 4, so bin 10 lands on column 40; the limit keeps
      // rounding inside the bitmap.
      const int32_t d = std::min(PixelMath::truncToPixel(i * K + 0.5f), pw - 1);
      float v = frame.levels[i];
      // Style 9 raises the level in proportion to the column, so higher frequencies are lifted
      // more.
      if (style_ == 9) v += static_cast<float>(d) * tiltPerPixel_;
      const uint32_t color = colorMap_->colorOf(v);
      // Close bins need no fade; when several share a column the last one wins.
      if (d - o < 2) {
        strip.put(d, color);
      } else {
        // The columns between two bins fade from one colour to the next.
        for (int32_t u = 0; u <= d - o; ++u)
          strip.put(o + u, blend(prev, color, static_cast<float>(u) / static_cast<float>(d - o)));
      }
      prev = color;
      o = d;
    }
    // The last bin's colour runs on to the right edge.
    for (int32_t c = o; c < pw; ++c) strip.put(c, prev);
    return;
  }
  const int32_t ph = data.height;
  const float K = n > 0 ? static_cast<float>(ph) / static_cast<float>(n) : 0.f;
  int32_t r = ph - 1;
  for (int32_t i = 0; i < n; ++i) {
    // Low frequencies are at the bottom: with 400 rows and 100 bins, bin 0 is row 399 and bin 10
    // is row 359.
    const int32_t l = std::max(0, ph - 1 - PixelMath::truncToPixel(i * K));
    const uint32_t color = colorMap_->colorOf(frame.levels[i]);
    if (r - l < 2) {
      strip.put(l, color);
    } else {
      for (int32_t j = 1; j <= r - l; ++j)
        strip.put(r - j + 1, blend(prev, color, static_cast<float>(j) / static_cast<float>(r - l)));
    }
    prev = color;
    r = l;
  }
  // The rows from the last bin up to the top take its colour.
  for (int32_t row = 0; row <= r; ++row) strip.put(row, prev);
}
