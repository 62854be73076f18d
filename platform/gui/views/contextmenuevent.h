#pragma once
// A person asks for a view's context menu (class 8, type 0): the secondary
// button pressed over it. The event carries the menu the library shows at
// the pointer afterwards; a view fills it (command items, separators,
// sub-menus) and answers true when it has done all there is to do for the
// request, false to let the views below it (its parents) add theirs. A menu
// left empty is not shown. The press itself reaches no view as a press.

#include <cstdint>

#include "platform/guivalues/guievent.h"
#include "platform/guivalues/point.h"

class IMenu;

struct ContextMenuEvent : GuiEvent {
  Point where;            ///< the pointer, in the view's coordinates
  uint32_t keys = 0;      ///< modifier keys, as MouseEvent::keys
  IMenu* menu = nullptr;  ///< lent for the call: the menu to fill

  ContextMenuEvent(const Point& where, uint32_t keys, IMenu* menu)
      : GuiEvent(EventClass::kContextMenu, 0), where(where), keys(keys), menu(menu) {}
};
