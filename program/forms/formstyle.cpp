/*
 * Measures, shortens and draws the forms' texts, page backgrounds and buttons. Page heads and
 * button labels both go through drawFitted, so they are cut to their room by the same rule.
 */
#include "program/forms/formstyle.h"

#include "platform/gui/graphics/brush.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/textalignment.h"

namespace FormStyle {

Font font(float size, bool bold) {
  Font f;
  f.size = size;
  f.style = bold ? Font::kBold : 0;
  return f;
}

int32_t textWidth(std::string_view text, const Font& font) {
  Rect extent;
  if (IGraphicsHelper* helper = GetGraphicsHelper()) helper->measureText(extent, text, font);
  return extent.getWidth() + 1;  // the last pixel's antialiasing
}

// Width is compared with the padded measure of textWidth: a text measured at 99 counts as 100, so
// it stays whole in 100 and is shortened in 99. Without a graphics helper the text comes back
// whole.
std::string fitted(std::string_view text, int32_t width, const Font& font) {
  std::string out(text);
  if (IGraphicsHelper* helper = GetGraphicsHelper(); helper && textWidth(out, font) > width)
    helper->shortenText(out, width, font, kShortenTextEnd);
  return out;
}

void drawFitted(IGraphics& g, const Rect& r, std::string_view text, const Font& font, uint32_t color,
                int32_t alignment) {
  g.drawText(r, fitted(text, r.getWidth(), font), font, Brush(color), alignment);
}

void drawPage(IGraphics& g, const Rect& client, int32_t height, std::string_view head, float size, int32_t margin) {
  g.fillRect(client, Brush(kBack));
  g.fillRect(Rect{0, 0, client.right, height}, Brush(kControl));
  drawFitted(g, Rect{margin, 0, client.right - margin, height}, head, font(size, true), kText,
             kAlignLeft | kAlignVCenter);
}

void drawButton(IGraphics& g, const Rect& r, std::string_view label, bool enabled, bool on) {
  // Disabled wins over on, so a switched-on button that is disabled shows the disabled colour. The
  // label keeps 4 units free on each side: 72 of a button 80 wide.
  g.fillRect(r, Brush(!enabled ? kButtonDisabled : on ? kOn : kButton));
  drawFitted(g, Rect{r.left + 4, r.top, r.right - 4, r.bottom}, label, font(10), enabled ? kText : kDisabledText,
             kAlignHCenter | kAlignVCenter);
}

}  // namespace FormStyle
