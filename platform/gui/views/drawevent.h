#pragma once
// The view event that asks a view to draw itself (class 11, type 0): the
// port to draw into, lent for the call, and the part that needs drawing, in
// view coordinates.

#include "platform/gui/graphics/igraphics.h"
#include "platform/guivalues/guievent.h"

struct DrawEvent : GuiEvent {
  IGraphics* graphics = nullptr;
  Rect updateRect;

  DrawEvent(IGraphics* graphics, const Rect& updateRect)
      : GuiEvent(EventClass::kView, ViewEvent::kDraw), graphics(graphics), updateRect(updateRect) {}
};
