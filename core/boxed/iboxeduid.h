#pragma once
// Access to the UID held by a UID box.

#include "platform/text/iunknown.h"

class IBoxedUID : public IUnknown {
 public:
  static constexpr UID iid{0xCE2D68EA, 0x63F6, 0x4587, 0xA6, 0x80, 0x5F, 0x9E, 0xBA, 0x2E, 0xF0, 0xB4};
  /// Copies the 16 bytes in.
  virtual void setValue(const UID& value) = 0;
  /// Copies the 16 bytes out.
  virtual void getValue(UID& out) const = 0;

 protected:
  ~IBoxedUID() = default;
};
