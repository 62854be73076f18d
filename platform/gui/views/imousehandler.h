#pragma once
// The GUI library's mouse handler: made by a view on a press, fed the
// pointer's moves until release, then released.

#include <cstdint>

#include "platform/guivalues/mouseevent.h"
#include "platform/text/iunknown.h"

class IMouseHandler : public IUnknown {
 public:
  static constexpr UID iid{0x046FE558, 0x669C, 0x4CF4, 0xA3, 0x85, 0x2D, 0xB6, 0xD2, 0xA0, 0xB2, 0x58};

  /// Handler flags: kCheckMarks marks the list's check-mark handler;
  /// kTouchFeedback bits ask touch input to show feedback.
  enum Flags : uint32_t { kCheckMarks = 4, kTouchFeedback = 0x30 };
  /// Move flags.
  enum MoveFlags : int32_t { kPositionChanged = 1, kKeysChanged = 2 };

  virtual uint32_t getFlags() const = 0;
  virtual void begin(const MouseEvent& event) = 0;
  /// True: keep tracking.
  virtual bool move(const MouseEvent& event, int32_t moveFlags) = 0;
  /// Takes the modifier word of a key event (its word at byte 16 + 8).
  virtual bool updateKeys(const ViewEvent& event) = 0;
  virtual void end(const MouseEvent& event, bool canceled) = 0;

 protected:
  ~IMouseHandler() = default;
};
