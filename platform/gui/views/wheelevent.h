#pragma once
// A turn of the mouse wheel over a view (class 3): where the pointer is, in
// the view's coordinates, and the direction (0 up or away from the user, 1
// down or toward the user; other codes for tilts, which views ignore).

#include <cstdint>

#include "platform/guivalues/guievent.h"
#include "platform/guivalues/point.h"

struct WheelEvent : GuiEvent {
  enum Direction : int32_t { kUp = 0, kDown = 1 };

  Point where;
  int32_t direction = kUp;
  uint32_t keys = 0;  ///< modifier keys, as MouseEvent::keys

  WheelEvent() : GuiEvent(EventClass::kWheel, 0) {}
  WheelEvent(const Point& where, int32_t direction)
      : GuiEvent(EventClass::kWheel, 0), where(where), direction(direction) {}
};
