#pragma once
// A tooltip event of the GUI library (class 9): the pointer entered the view
// (show), left it (hide) or moved inside it (update), at a position in the
// view's coordinates. A view that answers it sets the text the tooltip shows
// and whether it is visible; the library shows it at its default place.

#include <cstdint>
#include <string>

#include "platform/guivalues/guievent.h"
#include "platform/guivalues/point.h"

struct TooltipEvent : GuiEvent {
  enum Type : int32_t { kShow = 0, kHide = 1, kUpdate = 2 };

  Point where;
  std::string text;  ///< UTF-8; in: the text shown now, out: the text to show
  bool visible = false;

  explicit TooltipEvent(int32_t type, const Point& where = Point{})
      : GuiEvent(EventClass::kTooltip, type), where(where) {}
};
