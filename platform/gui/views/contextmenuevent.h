#pragma once
// A request for a context menu at a point (class 8): what a display sends
// when the user asks for the menu of what lies under the pointer (the
// secondary button, the menu key). The display makes an empty popup menu,
// hands the request to the view under the point (NativeView::contextMenu,
// which passes it on to the parents), and shows the menu when the views
// put entries in it.

#include <cstdint>

#include "platform/gui/graphics/point.h"
#include "platform/gui/views/guievent.h"

class IMenu;

struct ContextMenuEvent : GuiEvent {
  enum Type : int32_t { kRequest = 0 };

  Point where;            ///< in the coordinates of the view that receives it
  IMenu* menu = nullptr;  ///< lent: the menu the views fill; never null when sent by a display

  ContextMenuEvent(const Point& where, IMenu* menu) : GuiEvent(kContextMenuEvent, kRequest), where(where), menu(menu) {}
};
