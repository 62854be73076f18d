#pragma once
// Access to the DateTime held by a date-time box.

#include "platform/system/locale/datetime.h"
#include "platform/text/iunknown.h"

class IBoxedDateTime : public IUnknown {
 public:
  static constexpr UID iid{0x1BB2EF84, 0xF2FC, 0x4C79, 0xB2, 0x19, 0xC6, 0xE7, 0xE8, 0xA2, 0x55, 0x2F};
  /// Copies all seven fields in.
  virtual void setValue(const DateTime& value) = 0;
  /// Copies all seven fields out.
  virtual void getValue(DateTime& out) const = 0;

 protected:
  ~IBoxedDateTime() = default;
};
