#pragma once
// Holds one object for a parameter (the palette of a colour parameter, the
// object attached to a palette list or an image provider).

#include "platform/text/iunknown.h"

class IObjectHolder : public IUnknown {
 public:
  static constexpr UID iid{0x9226D84D, 0xAE00, 0x4BAA, 0xB8, 0x38, 0xFF, 0xF0, 0x17, 0x02, 0xB3, 0x34};
  /// The held object (lent), or null.
  virtual IUnknown* getObject() const = 0;
  /// Retains object (null allowed) and releases the one held before.
  virtual void setObject(IUnknown* object) = 0;

 protected:
  ~IObjectHolder() = default;
};
