#pragma once

#include <cstdint>

/// The grid of the room canvas: its steps and where it starts. The canvas
/// works it out from its style and size; the layers carry it and the drops
/// snap to it.
struct RoomGrid {
  int32_t gridX = 40;
  int32_t gridY = 40;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
};
