#pragma once
// A touch event of the GUI library: its type, the modifier keys, the input
// device, the id of the touch it is about and the collection of all current
// touches (lent for the call), each at a window position.

#include <cstdint>

#include "platform/guivalues/guievent.h"
#include "platform/guivalues/point.h"

struct TouchInfo {
  int32_t id = 0;
  Point where;         ///< window coordinates
  int64_t timeMs = 0;  ///< milliseconds
};

struct TouchEvent : GuiEvent {
  /// Event types.
  enum Type : int32_t { kBegin = 0, kMove = 1, kEnd = 2, kEnter = 3, kLeave = 4, kCancel = 5 };

  uint32_t keys = 0;  ///< modifier keys
  int32_t inputDevice = 1;
  uint8_t deviceData[16] = {};
  int32_t touchId = 0;
  const TouchInfo* touches = nullptr;
  int32_t touchCount = 0;

  TouchEvent() = default;
  TouchEvent(int32_t type, int32_t touchId, const TouchInfo* touches, int32_t touchCount)
      : GuiEvent(EventClass::kNone, type), touchId(touchId), touches(touches), touchCount(touchCount) {}

  /// The touch with id touchId, lent; null when the collection has none.
  const TouchInfo* findTouch() const {
    for (int32_t i = 0; touches && i < touchCount; ++i)
      if (touches[i].id == touchId) return &touches[i];
    return nullptr;
  }
};
