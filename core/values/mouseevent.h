#pragma once
// The GUI framework's mouse event record: what happened, where, and which
// keys and buttons were held. Copied whole.

#include <cstdint>

#include "core/values/point.h"

struct MouseEvent {
  /// Modifier keys among the key state bits.
  static constexpr uint32_t kModifierKeys = 0x78;

  int32_t eventType = 0;
  Point where;
  uint32_t keys = 0;  ///< key state: a set of bits

  MouseEvent() = default;
  MouseEvent(int32_t eventType, const Point& where, uint32_t keys) : eventType(eventType), where(where), keys(keys) {}
};
