#pragma once

#include "platform/text/iunknown.h"

/// Lets the owner of a menu parameter add items to the popup menu that a
/// view builds for it.
class IMenuExtender : public IUnknown {
 public:
  static constexpr UID iid{0xA019385A, 0xE02C, 0x46E1, 0x9F, 0xE9, 0xE0, 0x83, 0x52, 0x86, 0x02, 0x44};
  /// menu: the view's menu object, lent for the call.
  virtual void extendMenu(IUnknown* menu) = 0;

 protected:
  ~IMenuExtender() = default;
};
