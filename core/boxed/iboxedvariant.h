#pragma once
// Access to the Variant held by a variant box: a sender passes a box as an
// object argument and the receiver writes its answer into it.

#include "platform/text/iunknown.h"

class Variant;

class IBoxedVariant : public IUnknown {
 public:
  static constexpr UID iid{0xBC561730, 0x096D, 0x4FB9, 0xB6, 0xC1, 0xF1, 0x52, 0xA9, 0x8E, 0xEE, 0x7C};
  /// Variant copy assignment into the held value (an owned text or object is
  /// retained and stays owned; a borrowed one stays borrowed).
  virtual void setValue(const Variant& value) = 0;
  /// Variant copy assignment of the held value into out.
  virtual void getValue(Variant& out) const = 0;

 protected:
  ~IBoxedVariant() = default;
};
