/*
 * Takes colours, offsets and font from a style, then places a source's marks as lines and texts
 * along a horizontal or vertical strip. The source gives each mark a position p, which is scaled
 * to the strip's length less one; vertical strips use 1 - p, so larger values lie higher. The
 * painters first choose a kind by its average spacing, then drop single marks that crowd the one
 * drawn before. Marks are walked from the last index down, so the higher index wins where two
 * collide.
 */
#include "dsp/styles/scalestyle.h"

#include <algorithm>
#include <cstdlib>

#include "appshell/views/usercontrol.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "dsp/styles/pixelmath.h"
#include "dsp/styles/stylefont.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/ivisualstyle.h"

namespace {

constexpr uint32_t kLightGrey = Color::make(211, 211, 211);
constexpr int32_t kMinimumGap = 6;

// One less than the extent, so that p = 1 falls on the last pixel inside: a strip from 0 to 100
// gives 99, and pixel 99 still passes the inside test.
int32_t alongOf(const Rect& r, int32_t orientation) {
  return orientation == ScaleStyle::kHorizontal ? r.right - r.left - 1 : r.bottom - r.top - 1;
}

// Intersects a copy, so the caller's rectangle stays as it was.
bool overlaps(const Rect& a, const Rect& b) {
  Rect r = a;
  return r.intersect(b);
}

}  // namespace

ScaleStyle::ScaleStyle()
    : tickColor(kLightGrey),
      textColor(kLightGrey),
      hiliteTickColor(kLightGrey),
      hiliteTextColor(kLightGrey),
      font(UserControl::getDefaultFont()) {}

void ScaleStyle::read(const IVisualStyle* style) {
  if (!style) return;
  // The current value passes through float and back; a fraction is dropped (2.7 gives 2) and NaN
  // gives 0.
  auto metric = [style](const char* name, int32_t current) {
    return PixelMath::truncToPixel(style->getMetric(name, static_cast<float>(current)));
  };
  tickColor = style->getColor("scale.tickcolor", tickColor);
  textColor = style->getColor("scale.textcolor", textColor);
  // The default is the tick colour, not the old highlight, so the two plain colours must be read
  // first, and a highlight set earlier does not survive a style that lacks the entry.
  hiliteTickColor = style->getColor("scale.hilitetick", tickColor);
  hiliteTextColor = style->getColor("scale.hilitetext", textColor);
  textVOffset = metric("scale.textvoffset", textVOffset);
  textHOffset = metric("scale.texthoffset", textHOffset);
  paddingLeft = metric("scalepadding.left", paddingLeft);
  paddingTop = metric("scalepadding.top", paddingTop);
  paddingRight = metric("scalepadding.right", paddingRight);
  paddingBottom = metric("scalepadding.bottom", paddingBottom);
  reducedText = style->getMetric("scale.reducedtext", reducedText ? 1.f : 0.f) != 0.f;
  font = style->getFont("textfont", font);
}

void ScaleStyle::setColorAlpha(uint32_t alpha) {
  tickColor = Color::withAlpha(tickColor, alpha);
  textColor = Color::withAlpha(textColor, alpha);
  hiliteTickColor = Color::withAlpha(hiliteTickColor, alpha);
  hiliteTextColor = Color::withAlpha(hiliteTextColor, alpha);
}

// Callers must have checked source_ and count. The spacing test there is only an average, so
// unevenly placed marks are thinned again here by their real pixel distance.
void ScaleStyle::drawMarks(IGraphics& port, const Rect& rect, int32_t orientation, int32_t kind, int32_t count,
                           float width) const {
  const bool horizontal = orientation == kHorizontal;
  const int32_t along = alongOf(rect, orientation);
  bool drawn = false;
  int32_t previous = 0;
  for (int32_t n = count - 1; n >= 0; --n) {
    double p = 0;
    if (!source_->getMark(p, nullptr, kind, n)) continue;
    uint32_t color = source_->isUnityMark(kind, n) ? hiliteTickColor : tickColor;
    int32_t pixel = horizontal ? PixelMath::roundToPixel(p * along + rect.left)
                               : PixelMath::roundToPixel((1 - p) * along + rect.top);
    bool inside = horizontal ? pixel >= rect.left && pixel < rect.right : pixel >= rect.top && pixel < rect.bottom;
    if (!inside || (drawn && std::abs(pixel - previous) < kMinimumGap)) continue;
    if (horizontal)
      port.drawLine(Point{pixel, rect.top}, Point{pixel, rect.bottom - 1}, Pen(color, width));
    else
      port.drawLine(Point{rect.left, pixel}, Point{rect.right - 1, pixel}, Pen(color, width));
    drawn = true;
    // Only a drawn tick moves the reference: after one at 99, a mark at 94 is skipped and one at
    // 93 is drawn, being 6 away from 99.
    previous = pixel;
  }
}

void ScaleStyle::paintTicks(IGraphics& port, const Rect& rect, int32_t orientation) const {
  if (!source_) return;
  const int32_t along = alongOf(rect, orientation);
  for (int32_t kind = 1; kind <= 3; ++kind) {
    int32_t count = source_->countMarks(kind);
    // Integer division: with along 99, 16 marks give 6 and pass, 17 give 5 and the next kind is
    // tried.
    if (count <= 0 || along / count <= 5) continue;
    drawMarks(port, rect, orientation, kind, count, 1.f);
    // Drawn afterwards, so the wider lines lie over the fine ones; if kind 2 is missing or too
    // dense, the kind 1 ticks stand alone.
    if (kind == 1) (void)paintMarks(port, rect, orientation, 2, 2.f);
    return;
  }
}

bool ScaleStyle::paintMarks(IGraphics& port, const Rect& rect, int32_t orientation, int32_t kind, float width) const {
  if (!source_) return false;
  int32_t count = source_->countMarks(kind);
  if (count <= 0 || alongOf(rect, orientation) / count < kMinimumGap) return false;
  drawMarks(port, rect, orientation, kind, count, width);
  return true;
}

void ScaleStyle::paintLabels(IGraphics& port, const Rect& band, int32_t bandLength, int32_t orientation) const {
  if (!source_) return;
  int32_t kind = 0, count = 0;
  for (int32_t k = 2; k <= 3; ++k) {
    int32_t c = source_->countMarks(k);
    // A kind 2 without marks ends the painting; kind 3 is reached only when kind 2 has marks that
    // are too dense.
    if (c <= 0) return;
    if (bandLength / c > 5) {
      kind = k;
      count = c;
      break;
    }
  }
  if (kind == 0) return;
  const bool horizontal = orientation == kHorizontal;
  const Rect area{band.left + paddingLeft, band.top + paddingTop, band.right - paddingRight,
                  band.bottom - paddingBottom};
  const int32_t lenX = area.getWidth() - 1, lenY = area.getHeight() - 1;
  const int32_t f = StyleFont::pixelSize(font);
  bool drawnBefore = false;
  Rect previous;
  for (int32_t n = count - 1; n >= 0; --n) {
    // Goes by index, so index 0 always stays: of five marks, 4, 2 and 0 are kept.
    if (reducedText && (n & 1)) continue;
    double p = 0;
    String label;
    if (!source_->getMark(p, &label, kind, n)) continue;
    uint32_t color = source_->isUnityMark(kind, n) ? hiliteTextColor : textColor;
    std::string text = toUtf8(label);
    Rect box;
    if (horizontal) {
      Rect measured;
      GetGraphicsHelper()->measureText(measured, text, font);
      int32_t w = measured.getWidth();
      // Centres the text on its mark: p 0.5, lenX 200, left 10 and w 25 give 97.5, rounded to 98.
      box.left = PixelMath::roundToPixel(p * lenX + area.left - w / 2.0);
      box.right = box.left + w;
      box.top = area.top;
      box.bottom = area.bottom;
    } else {
      box.left = area.left;
      box.right = area.right;
      // The font's pixel size serves as the box height, so vertical labels need no measuring.
      box.top = PixelMath::roundToPixel((1 - p) * lenY + area.top - f / 2.0);
      box.bottom = box.top + f;
    }
    // Offsets come before the tests below, so an offset cannot push a label out unnoticed.
    box.left += textHOffset;
    box.right += textHOffset;
    box.top += textVOffset;
    box.bottom += textVOffset;
    // A label wholly outside is dropped; one partly outside is moved in with its size kept, as
    // 4..24 becomes 10..30 for a left edge of 10.
    if (!overlaps(box, area)) continue;
    if (horizontal) {
      if (box.left < area.left) {
        box.right += area.left - box.left;
        box.left = area.left;
      } else if (box.right > area.right) {
        box.left -= box.right - area.right;
        box.right = area.right;
      }
    } else {
      if (box.top < area.top) {
        box.bottom += area.top - box.top;
        box.top = area.top;
      } else if (box.bottom > area.bottom) {
        // With a positive vertical offset, a label reaching past the bottom is left out instead of
        // moved up.
        if (textVOffset > 0) continue;
        box.top -= box.bottom - area.bottom;
        box.bottom = area.bottom;
      }
    }
    // Side by side, labels keep a space apart: touching ones read as one
    // ("-60-36"). Those that do not fit are left out.
    Rect spaced = box;
    if (horizontal) {
      // A third of the font size, at least 3: size 12 gives 4, size 8 gives 3 instead of 2.
      const int32_t gap = std::max(3, f / 3);
      spaced.left -= gap;
      spaced.right += gap;
    }
    if (drawnBefore && overlaps(spaced, previous)) continue;
    port.drawText(box, text, font, Brush(color), horizontal ? kAlignLeft : kAlignRight);
    // Stored without the gap, which is then counted only once between two neighbours.
    previous = box;
    drawnBefore = true;
  }
}
