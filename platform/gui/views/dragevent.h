#pragma once
// A drag event of the GUI library: the drag session (lent for the call) and
// the pointer position in view coordinates.

#include "platform/gui/views/idragsession.h"
#include "platform/guivalues/guievent.h"
#include "platform/guivalues/point.h"

struct DragEvent : GuiEvent {
  enum Type : int32_t { kEnter = 0, kOver = 1, kLeave = 2, kDrop = 3 };

  IDragSession* session = nullptr;
  Point where;

  DragEvent() = default;
  DragEvent(int32_t type, IDragSession* session, Point where)
      : GuiEvent(EventClass::kNone, type), session(session), where(where) {}
};
