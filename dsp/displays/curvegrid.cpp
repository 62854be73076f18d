/*
 * Draws the frequency lines and level lines of a response view, then puts the labels over them.
 * setRange stores its limits unchecked and paint tests them afresh, so an unusable range drops
 * just its own axis. Both label passes go through paintLabel, which records each box it draws in
 * boxes_. paint reads the newest box back to keep frequency labels apart and level labels clear of
 * their row.
 */
#include "dsp/displays/curvegrid.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "dsp/styles/pixelmath.h"
#include "platform/gui/graphics/font.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/textalignment.h"

namespace {

constexpr int32_t kPad = 2;  // between a label's text and its backing's edge

bool isSpan(float a, float b) { return std::isfinite(a) && std::isfinite(b) && b > a; }

// Shortens thousands: 500 gives "500", 1000 gives "1k" and 20000 gives "20k".
std::string frequencyText(float f) {
  char text[16];
  if (f >= 1000.f)
    std::snprintf(text, sizeof text, "%gk", static_cast<double>(f) / 1000.0);
  else
    std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
  return text;
}

std::string levelText(float level) {
  char text[16];
  // The signed format below would write zero as "+0".
  if (level == 0.f) return "0 dB";
  std::snprintf(text, sizeof text, "%+g", static_cast<double>(level));
  return text;
}

}  // namespace

void CurveGrid::setRange(float minFreq, float maxFreq, float minLevel, float maxLevel) {
  minFreq_ = minFreq;
  maxFreq_ = maxFreq;
  minLevel_ = minLevel;
  maxLevel_ = maxLevel;
}

// columnOf takes the logarithm of f / minFreq_ and divides by that of the whole range, so the
// lower limit must be above zero.
bool CurveGrid::hasFrequencies() const { return isSpan(minFreq_, maxFreq_) && minFreq_ > 0.f; }

bool CurveGrid::hasLevels() const { return isSpan(minLevel_, maxLevel_); }

// Equal ratios take equal widths: over 20..20000 in a view 300 wide, 200 lands on column 100 and
// 2000 on column 200.
float CurveGrid::columnOf(float f, int32_t width) const {
  return static_cast<float>(width) * std::log(f / minFreq_) / std::log(maxFreq_ / minFreq_);
}

// The highest level lands on row -2 and the lowest on height + 2, both just outside the view. With
// -24..24 and height 200, level 0 is at -2 + 0.5 x 204 = 100.
float CurveGrid::rowOf(float level, int32_t height) const {
  return -2.f + (1.f - (level - minLevel_) / (maxLevel_ - minLevel_)) * static_cast<float>(height + 4);
}

// Takes the first step that divides the span into at most eight parts: a span of 48 rejects 3 (16
// parts) and takes 6. A span above 480 uses a sixth of itself.
float CurveGrid::levelStep() const {
  const float span = maxLevel_ - minLevel_;
  for (float step : {3.f, 6.f, 10.f, 12.f, 20.f, 24.f, 30.f, 60.f})
    if (span / step <= 8.f) return step;
  return span / 6.f;
}

bool CurveGrid::paintLabel(IGraphics& port, const std::string& s, int32_t left, int32_t bottom, int32_t minLeft,
                           int32_t width) {
  Font font = GetGraphicsHelper()->getDefaultFont();
  font.size = fontSize;
  Rect size;
  GetGraphicsHelper()->measureText(size, s, font);
  const Rect box{left, bottom - size.getHeight() - 2 * kPad, left + size.getWidth() + 2 * kPad, bottom};
  // Tested before anything is drawn, so a refused label leaves neither pixels nor an entry in
  // boxes_.
  if (box.left < minLeft || box.right > width || box.top < 0) return false;
  port.fillRect(box, Brush(back));
  port.drawText(Rect{box.left + kPad, box.top + kPad, box.right - kPad, box.bottom - kPad}, s, font, Brush(text),
                kAlignLeft | kAlignVCenter);
  boxes_.push_back(box);
  return true;
}

void CurveGrid::paint(IGraphics& port, int32_t width, int32_t height) {
  boxes_.clear();
  if (width <= 0 || height <= 0) return;
  const int32_t oldFlags = port.getFlags();
  port.setFlags(oldFlags | IGraphics::kAliased);
  std::vector<float> majors;  // the labelled frequencies
  if (hasFrequencies()) {
    for (float decade = 1.f; decade <= maxFreq_; decade *= 10.f)
      for (int32_t digit = 1; digit <= 9; ++digit) {
        const float f = decade * static_cast<float>(digit);
        // The limits themselves get no line. For 20..20000 the first line is at 30, and the
        // labelled ones run from 50 to 10000.
        if (f <= minFreq_ || f >= maxFreq_) continue;
        const bool major = digit == 1 || digit == 2 || digit == 5;
        if (major) majors.push_back(f);
        const int32_t x = PixelMath::truncToPixel(std::floor(columnOf(f, width)));
        port.drawLine(Point{x, 0}, Point{x, height}, Pen(major ? line : fineLine, 1.f));
      }
  }
  std::vector<float> levels;
  if (hasLevels()) {
    const float step = levelStep();
    // Starts at the first multiple of the step inside the range: a minimum of -20 with step 6
    // gives -18. Whole steps therefore meet 0 exactly, which the zero line's colour test needs.
    for (float level = std::ceil(minLevel_ / step) * step; level <= maxLevel_; level += step) {
      levels.push_back(level);
      const int32_t y = PixelMath::truncToPixel(std::floor(rowOf(level, height)));
      port.drawLine(Point{0, y}, Point{width, y}, Pen(level == 0.f ? zeroLine : line, 1.f));
    }
  }
  port.setFlags(oldFlags);

  // Labels last, each on its backing.
  auto label = [&](const std::string& s, int32_t left, int32_t bottom, int32_t minLeft) {
    return paintLabel(port, s, left, bottom, minLeft, width);
  };
  // Stays at height when no frequency label fits, and then no level label is skipped on its
  // account.
  int32_t bottomTop = height;  // the top of the frequency labels' row
  int32_t right = 0;
  // majors was filled in rising order, so labels go left to right. One that would start within 4
  // pixels of the last drawn label is refused, and right moves on for drawn labels only.
  for (float f : majors) {
    const int32_t x = PixelMath::truncToPixel(std::floor(columnOf(f, width)));
    if (label(frequencyText(f), x + 2, height - 1, right + 4)) {
      right = boxes_.back().right;
      bottomTop = std::min(bottomTop, boxes_.back().top);
    }
  }
  for (float level : levels) {
    const int32_t y = PixelMath::truncToPixel(std::floor(rowOf(level, height)));
    if (y - 2 > bottomTop) continue;  // above its line, clear of the frequency row
    label(levelText(level), 2, y - 2, 0);
  }
}
