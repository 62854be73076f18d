#pragma once
// One named value of an attribute list.

#include "platform/text/iunknown.h"

class CString;
class Variant;

class IAttribute : public IUnknown {
 public:
  static constexpr UID iid{0xE525580F, 0x477C, 0x44A6, 0x96, 0x53, 0x30, 0x37, 0xEC, 0xDA, 0x3B, 0x70};
  /// The name (lent).
  virtual const CString& getName() const = 0;
  /// The value (lent; an object in it is owned or pointed at by the attribute).
  virtual const Variant& getValue() const = 0;

 protected:
  ~IAttribute() = default;
};
