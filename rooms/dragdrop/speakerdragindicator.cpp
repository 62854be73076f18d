/*
 * Draws one mark of a speaker drag as an outline the size of a speaker item, in colours from the
 * visual style with fixed fallbacks. The kind given at construction picks the look, and the swap
 * state is asked of the controller on each draw, not stored.
 */
#include "rooms/dragdrop/speakerdragindicator.h"

#include "appshell/views/visualstyle.h"
#include "core/object/object.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/textalignment.h"
#include "rooms/views/speakeritemview.h"

DEFINE_CLASS_ABSTRACT(SpeakerDragIndicator, UserControl, "SpeakerDragIndicator");

SpeakerDragIndicator::SpeakerDragIndicator(int32_t kind, IUnknown* controller)
    : UserControl(Rect{0, 0, SpeakerItemView::kWidth, SpeakerItemView::kHeight}),
      kind_(kind),
      controller_(controller) {}

void SpeakerDragIndicator::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  VisualStyle style(getVisualStyle());
  const Rect r = getClientRect();
  const Font font = style.getFont("textfont", getDefaultFont());
  switch (kind_) {
    case kSource:
      g->frameRect(r, Pen(style.getColor("sourcecolor", Color::make(0x80, 0x80, 0x80)), 1.f));
      break;
    case kInvalid: {
      const uint32_t red = style.getColor("invalidcolor", Color::make(0xD0, 0x20, 0x20));
      // An alpha of 0x40 is 64 of 255, about a quarter, so the canvas beneath stays visible.
      g->fillRect(r, Brush(Color::withAlpha(red, 0x40)));
      g->frameRect(r, Pen(red, 2.f));
      g->drawTextBox(Rect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, kInvalidText, font, Brush(red),
                     kAlignHCenter);
      break;
    }
    // A kind that is neither source nor invalid is drawn as the target.
    default: {
      bool swapping = false;
      // A controller that is no Object, or does not answer the property, counts as not swapping.
      if (auto* object = unknownCast<Object>(controller_)) {
        Variant v;
        swapping = object->getProperty(v, CString("swapping")) && v.asInt() != 0;
      }
      const uint32_t color = style.getColor("targetcolor", Color::make(0x20, 0x80, 0xE0));
      g->fillRect(r, Brush(Color::withAlpha(color, 0x40)));
      g->frameRect(r, Pen(color, 2.f));
      if (swapping) g->drawText(r, "swap", font, Brush(color), kAlignHCenter | kAlignVCenter);
      break;
    }
  }
}
