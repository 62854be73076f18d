#pragma once
// A recording of draw calls: a port made for it logs each call as one line
// of text (for tests: "fillRect 0 0 10 10 #FF0000FF") and keeps it so the
// same drawing can be replayed into another port.

#include <cstdint>

#include "platform/text/iunknown.h"

class IGraphics;

class IGraphicsRecording : public IUnknown {
 public:
  static constexpr UID iid{0x2F86C3E9, 0x4B17, 0x4D52, 0xB0, 0x8A, 0x7E, 0x13, 0xC9, 0x64, 0x0D, 0xA5};

  virtual int32_t countCalls() const = 0;
  /// The text of call index (UTF-8, lent until the recording changes), or
  /// null outside 0..count-1.
  virtual const char* getCall(int32_t index) const = 0;
  /// Draws every recorded call into target in order.
  virtual void replay(IGraphics& target) const = 0;
  virtual void clear() = 0;

 protected:
  ~IGraphicsRecording() = default;
};
