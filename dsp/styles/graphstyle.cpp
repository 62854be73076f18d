/*
 * Draws the grid lines and labels of a graph from two mark sources whose positions are fractions
 * of the width or height. The read method fills in the colours, font and spacings that the paint
 * methods then use. A paint method first picks one kind of marks by the average distance between
 * them, then turns fractions into pixels and leaves out what falls on an edge or crowds a
 * neighbour. The grids share one process-wide line batch, so a pass sets its colour, adds its
 * lines and flushes before the next pass starts.
 */
#include "dsp/styles/graphstyle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "appshell/views/usercontrol.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "dsp/styles/linebatch.h"
#include "dsp/styles/pixelmath.h"
#include "dsp/styles/stylefont.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/ivisualstyle.h"

namespace {

// The first of kinds 0..3 whose marks are more than threshold apart over
// length; -1 when a kind without marks comes first or none qualifies.
int32_t gridKind(const IScaleMarks& marks, int32_t length, int32_t threshold) {
  for (int32_t kind = 0; kind <= 3; ++kind) {
    int32_t count = marks.countMarks(kind);
    if (count <= 0) return -1;
    // The quotient is a whole number and must exceed the threshold: 100 marks over 600 pixels give
    // 6, which does not pass a threshold of 6, while 85 marks give 7 and do. The count test above
    // also keeps this from dividing by zero.
    if (length / count > threshold) return kind;
  }
  return -1;
}

// Kind 1 when its marks are more than threshold apart, else kind 0 when
// those are; -1 otherwise or when a kind without marks is met.
int32_t labelKind(const IScaleMarks& marks, int32_t length, int32_t threshold) {
  // Starts at the finer kind so that labels are as dense as fits. Over 600 pixels with a threshold
  // of 30, 20 marks of kind 1 give exactly 30 and fail, so kind 0 is tried.
  for (int32_t kind = 1; kind >= 0; --kind) {
    int32_t count = marks.countMarks(kind);
    if (count <= 0) return -1;
    if (length / count > threshold) return kind;
  }
  return -1;
}

}  // namespace

GraphStyle::GraphStyle(const Rect& rect, IScaleMarks* xSource, IScaleMarks* ySource)
    : fineColor(Color::kWhite),
      gridColor(Color::kWhite),
      outlineColor(Color::kWhite),
      textColor(Color::kWhite),
      font(UserControl::getDefaultFont()),
      rect(rect),
      xSource_(xSource),
      ySource_(ySource) {}

// The fallbacks are fixed defaults, not the current values, so reading a second style resets
// whatever that style does not name.
void GraphStyle::read(const IVisualStyle* style) {
  if (!style) return;
  auto metric = [style](const char* name, int32_t fallback) {
    return PixelMath::truncToPixel(style->getMetric(name, static_cast<float>(fallback)));
  };
  // The order matters: each colour read here is the fallback of later ones, text for grid, then
  // grid for fine and outline. A style that sets just the text colour therefore colours the lines
  // as well.
  textColor = style->getColor("textColor", Color::kWhite);
  gridColor = style->getColor("gridColor", textColor);
  fineColor = style->getColor("fineColor", gridColor);
  outlineColor = style->getColor("outlineColor", gridColor);
  font = style->getFont("textfont", UserControl::getDefaultFont());
  labelWidthX = metric("labelWidthX", 30);
  labelWidthY = metric("labelWidthY", 30);
  labelSpacingX = metric("labelSpacingX", 3);
  labelSpacingY = metric("labelSpacingY", 3);
  labelMarginY = metric("labelMarginY", 0);
  labelShiftTolerance = metric("labelShiftTolerance", 6);
  labelColumn = metric("labelY", kLeft);
  tickDistance = metric("tickDistance", -1);
  labelOffsetY = metric("labelOffsetY", 2);
  labelOffsetX = metric("labelOffsetX", 2);
  labelPaddingBottomX = metric("labelPaddingBottomX", 2);
  // Applied after the colours are read, since it replaces their alpha; an alpha given in the
  // colour itself is lost unless opacity is exactly 1.
  float opacity = style->getMetric("opacity", 1.f);
  if (opacity != 1.f) {
    uint32_t alpha = PixelMath::alphaOf(opacity);
    fineColor = Color::withAlpha(fineColor, alpha);
    gridColor = Color::withAlpha(gridColor, alpha);
    textColor = Color::withAlpha(textColor, alpha);
  }
}

// Labels come last so that the text lies over the grid lines.
void GraphStyle::paint(IGraphics& port) const {
  paintXGrid(port, false);
  paintYGrid(port, false);
  paintXLabels(port);
  paintYLabels(port);
}

void GraphStyle::paintXGrid(IGraphics& port, bool labelSpacing) const {
  if (!xSource_) return;
  const int32_t w = rect.getWidth();
  // A tick distance of 1 or more from the style overrides both spacings; the default of -1 leaves
  // the choice to labelSpacing.
  int32_t threshold = tickDistance >= 1 ? tickDistance : (labelSpacing ? labelWidthX : 6);
  int32_t kind = gridKind(*xSource_, w, threshold);
  if (kind < 0) return;
  LineBatch& batch = LineBatch::shared();
  auto lines = [&](int32_t k, uint32_t color) {
    batch.setColor(color);
    int32_t count = xSource_->countMarks(k);
    for (int32_t n = 0; n < count; ++n) {
      double p = 0;
      if (!xSource_->getMark(p, nullptr, k, n)) continue;
      int32_t x = PixelMath::roundToPixel(w * p);
      // Marks on the left or right edge get no line; just the columns strictly inside are drawn.
      if (x > 0 && x < w) batch.addOrFlush(port, Point{rect.left + x, rect.top}, Point{rect.left + x, rect.bottom});
    }
    batch.flush(port);
  };
  // The finer kind goes first so that the main lines cover it where the two coincide. When it has
  // no marks, its pass adds no lines.
  lines(kind + 1, fineColor);
  lines(kind, gridColor);
}

void GraphStyle::paintYGrid(IGraphics& port, bool labelSpacing) const {
  if (!ySource_) return;
  // One less than the height, so that position 0 falls on the last row and position 1 on the
  // first.
  const int32_t h = rect.getHeight() - 1;
  const int32_t f = StyleFont::pixelSize(font);
  int32_t kind;
  // Without a tick distance or label spacing, kind 0 is taken however dense it is; the row test in
  // the loop below then thins out the lines.
  if (tickDistance >= 1 || labelSpacing)
    kind = gridKind(*ySource_, h, tickDistance >= 1 ? tickDistance : 2 * f + 4);
  else
    kind = ySource_->countMarks(0) > 0 ? 0 : -1;
  if (kind < 0) return;
  LineBatch& batch = LineBatch::shared();
  auto rowOf = [&](int32_t k, int32_t n, int32_t& y) {
    double p = 0;
    if (!ySource_->getMark(p, nullptr, k, n)) return false;
    y = PixelMath::roundToPixel((1 - p) * h);
    return true;
  };
  auto lines = [&](int32_t k, uint32_t color) {
    batch.setColor(color);
    int32_t count = ySource_->countMarks(k);
    for (int32_t n = 0; n < count; ++n) {
      int32_t y = 0, next = 0;
      if (!rowOf(k, n, y)) continue;
      if (n + 1 >= count || !rowOf(k, n + 1, next)) next = 0;
      // Assumes marks in rising order, the next one lying higher up. With the rectangle's top at 0
      // and a 10-pixel font, a line at row 40 is drawn only if the next mark is above row 27. The
      // last mark is measured against row 0 instead.
      if (!(y > 0 && y < h && y > next + rect.top + f + 3)) continue;
      int32_t row = flipped ? h - y - rect.top : y + rect.top;
      batch.addOrFlush(port, Point{rect.left, row}, Point{rect.right, row});
    }
    batch.flush(port);
  };
  lines(kind + 1, fineColor);
  lines(kind, gridColor);
}

int32_t GraphStyle::textWidth(const std::string& text) const {
  Rect extent;
  // Without a graphics helper nothing is measured and the width of a default Rect is used.
  if (IGraphicsHelper* helper = GetGraphicsHelper()) helper->measureText(extent, text, font);
  return extent.getWidth() + 1;  // the last pixel's antialiasing
}

void GraphStyle::paintXLabels(IGraphics& port) const {
  if (!xSource_) return;
  const int32_t w = rect.getWidth();
  const int32_t f = StyleFont::pixelSize(font);
  int32_t kind = labelKind(*xSource_, w, labelWidthX);
  if (kind < 0) return;
  const int32_t rowBottom = rect.bottom - labelPaddingBottomX;
  int32_t previousRight = 0;
  int32_t count = xSource_->countMarks(kind);
  for (int32_t n = 0; n < count; ++n) {
    double p = 0;
    String label;
    if (!xSource_->getMark(p, &label, kind, n)) continue;
    const std::string text = toUtf8(label);
    Rect box{rect.left + PixelMath::truncToPixel(w * p) + labelOffsetX, rowBottom - f, 0, rowBottom};
    // As wide as the text needs: a label cut at the box would read as
    // another value ("1 kHz" as "1 kH"); one that does not fit is left out.
    box.right = box.left + std::max(labelWidthX, textWidth(text));
    // The first label is tested against a previous right edge of 0. In a rectangle at left 0 with
    // the default offset 2 and spacing 3, a mark at position 0 starts its label at 2 and is left
    // out.
    if (box.left <= rect.left || box.left - previousRight <= labelSpacingX || box.right + labelSpacingX >= w - 2)
      continue;
    port.drawText(box, text, font, Brush(textColor), kAlignLeft);
    // Moves on for drawn labels only, so one that was left out does not block the next.
    previousRight = box.right;
  }
}

void GraphStyle::paintYLabels(IGraphics& port) const {
  if (!ySource_) return;
  const int32_t w = rect.getWidth();
  const int32_t h = rect.getHeight() - 1;
  const int32_t f = StyleFont::pixelSize(font);
  // A labelColumn value other than kLeft or kRight centres the column.
  int32_t x0 = labelColumn == kLeft    ? rect.left
               : labelColumn == kRight ? rect.right - labelWidthY - 3
                                       : rect.left + (w - labelWidthY) / 2;
  int32_t kind = labelKind(*ySource_, h, 2 * f);
  if (kind < 0) return;
  const int32_t s = labelSpacingY, tolerance = labelShiftTolerance, margin = labelMarginY;
  // Starts far enough outside the graph that the spacing test lets a first label overhang by up to
  // the tolerance; the shift test below then decides.
  int32_t previousBottom = flipped ? -(tolerance + s) : h + f + tolerance + s;
  int32_t count = ySource_->countMarks(kind);
  for (int32_t n = 0; n < count; ++n) {
    double p = 0;
    String label;
    if (!ySource_->getMark(p, &label, kind, n)) continue;
    // The margin squeezes the label positions towards the middle from both ends, and the offset
    // then moves them down from their mark.
    int32_t y = PixelMath::roundToPixel((1 - p) * (h - 2 * margin)) + labelOffsetY + rect.top + margin;
    Rect box{x0, flipped ? h - y - f : y, x0 + labelWidthY, flipped ? h - y : y + f};
    // Labels must advance in one direction, upwards or, when flipped, downwards. Unflipped, with a
    // 10-pixel font and spacing 3, a label whose bottom is at 100 has its top at 90, so the next
    // bottom may be at most 87.
    if (flipped ? box.top < previousBottom + s : box.bottom > previousBottom - s - f) continue;
    // How far the box sticks out above and below. With top 0, h = 199 and tolerance 6, a box from
    // 191 to 201 has b = 2 and moves up to 189..199; one ending at 205 has b = 6 and is left out.
    int32_t a = rect.top - box.top, b = box.bottom - h;
    if (a < 0) a = 0;
    if (b < 0) b = 0;
    if (a >= tolerance || b >= tolerance) continue;
    box.top += a - b;
    box.bottom += a - b;
    // Right-aligned, a label wider than its column grows to the left, and
    // back inside the graph: cut, "-12 dB" would read as "2 dB".
    const std::string text = toUtf8(label);
    const int32_t need = textWidth(text);
    if (need > box.getWidth()) box.left = box.right - need;
    if (box.left < rect.left) {
      box.right += rect.left - box.left;
      box.left = rect.left;
    }
    port.drawText(box, text, font, Brush(textColor), kAlignRight);
    // Taken after the shift, so the next label keeps its distance from where this one was really
    // drawn.
    previousBottom = box.bottom;
  }
}
