#pragma once
// The GUI library's touch handler: fed the touch events of one touch, asked
// for the gestures it wants.

#include <cstdint>

#include "platform/gui/views/gestureevent.h"
#include "platform/gui/views/touchevent.h"
#include "platform/text/iunknown.h"

class ITouchHandler : public IUnknown {
 public:
  static constexpr UID iid{0x7A31C0E2, 0x58D4, 0x4B0F, 0x93, 0x2C, 0x16, 0xEB, 0x40, 0x9F, 0xD3, 0x67};

  virtual void begin(const TouchEvent& event) = 0;
  /// True: keep tracking.
  virtual bool move(const TouchEvent& event) = 0;
  virtual void end(const TouchEvent& event, bool canceled) = 0;
  /// The gesture at index: its code and priority; false when index is not
  /// below the count.
  virtual bool getRequiredGesture(int32_t index, int32_t& code, int32_t& priority) const = 0;
  virtual bool gesture(const GestureEvent& event) = 0;

 protected:
  ~ITouchHandler() = default;
};
