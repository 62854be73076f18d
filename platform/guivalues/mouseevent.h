#pragma once
// The GUI library's mouse event record (56 bytes): what happened, when,
// which buttons and keys were held, the input device, and where, in the
// coordinates of the view. Copied whole.

#include <cstdint>

#include "platform/guivalues/guievent.h"
#include "platform/guivalues/point.h"

struct MouseEvent : GuiEvent {
  /// Event types.
  /// kLeft: the pointer left the view (to another view or off the window).
  enum Type : int32_t { kPressed = 0, kReleased = 1, kMoved = 3, kLeft = 4 };
  /// The primary button among the key state bits.
  static constexpr uint32_t kPrimaryButton = 0x01;
  /// The secondary button: its press asks for a context menu (a display
  /// sends a ContextMenuEvent for it), so views neither select nor drag on
  /// it.
  static constexpr uint32_t kSecondaryButton = 0x02;
  /// Modifier keys among the key state bits.
  static constexpr uint32_t kModifierKeys = 0x78;
  /// Input devices.
  enum Device : int32_t { kTouchInput = 1, kMouseInput = 3 };

  uint32_t keys = 0;  ///< bits 0-2 buttons, bits 3-6 modifier keys
  int32_t inputDevice = kMouseInput;
  uint8_t deviceData[16] = {};  ///< the GUI library's; copied, never read
  Point where;
  int32_t extra1 = -1;
  int32_t extra2 = -1;

  /// A mouse event of type kPressed at (0, 0) with no keys.
  MouseEvent() : GuiEvent(EventClass::kMouse, kPressed) {}
  MouseEvent(int32_t eventType, const Point& where, uint32_t keys)
      : GuiEvent(EventClass::kMouse, eventType), keys(keys), where(where) {}
};

static_assert(sizeof(MouseEvent) == 56, "the mouse event record is 56 bytes");
