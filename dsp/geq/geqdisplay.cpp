/*
 * Repaints the view after a size change and offers derived views a fill with text, whose colours
 * and font come from the visual style or from defaults.
 */
#include "dsp/geq/geqdisplay.h"

#include "appshell/views/visualstyle.h"

DEFINE_CLASS(GEQDisplay, UserControl, "GEQDisplay");

void GEQDisplay::onSize(const Point& size) {
  UserControl::onSize(size);
  invalidate();
}

void GEQDisplay::drawPlaceholder(const DrawEvent& event, const char* text) {
  if (!event.graphics) return;
  VisualStyle style(getVisualStyle());
  Rect r = getClientRect();
  // The fill comes first, or it would cover the text.
  event.graphics->fillRect(r, Brush(style.getColor("backcolor", 0xFFFFFFFFu)));
  event.graphics->drawText(r, text, style.getFont("textfont", getDefaultFont()),
                           Brush(style.getColor("textcolor", 0xFF000000u)), 0);
}
