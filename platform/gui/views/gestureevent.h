#pragma once
// A gesture event of the GUI library (48 bytes): the gesture's code and
// state and its position, in window coordinates as delivered.

#include <cstdint>

#include "platform/guivalues/guievent.h"
#include "platform/guivalues/point.h"

struct GestureEvent : GuiEvent {
  Point where;  ///< byte 16
  int32_t gestureCode = 0;
  int32_t state = 0;
  float amountX = 0;
  float amountY = 0;
  int32_t reserved[2] = {0, 0};

  GestureEvent() : GuiEvent(EventClass::kGesture, 0) {}
};

static_assert(sizeof(GestureEvent) == 48, "a gesture event is 48 bytes");
