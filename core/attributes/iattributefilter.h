#pragma once
// Decides which names an attribute copy takes.

#include "platform/text/iunknown.h"

class CString;

class IAttributeFilter : public IUnknown {
 public:
  static constexpr UID iid{0xF8080968, 0x7C0B, 0x4761, 0xB2, 0xEA, 0x69, 0xEA, 0xE1, 0xE1, 0xD1, 0x47};
  virtual bool matches(const CString& name) const = 0;

 protected:
  ~IAttributeFilter() = default;
};
