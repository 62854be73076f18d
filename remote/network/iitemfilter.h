#pragma once
// A filter that decides which items of a list are shown. It answers ISubject
// too and signals "changed" whenever its answers may have changed.

#include "platform/text/iunknown.h"

class IObject;

class IItemFilter : public IUnknown {
 public:
  static constexpr UID iid{0x4C1E7A92, 0x3B58, 0x4F06, 0x9D, 0x21, 0x6A, 0x8E, 0x53, 0xC0, 0x17, 0xB4};

  /// True keeps item (lent for the call).
  virtual bool accept(IObject* item) = 0;

 protected:
  ~IItemFilter() = default;
};
