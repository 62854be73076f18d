#pragma once
// The value range of a formatter that labels or scales by range; set right
// after creating the formatter for a parameter.

#include "platform/text/iunknown.h"

class Variant;

class IFormatterRange : public IUnknown {
 public:
  static constexpr UID iid{0xB273E100, 0xD284, 0x4E07, 0x8D, 0xC7, 0x57, 0x47, 0xBD, 0x46, 0x4D, 0x1A};

  /// Stores both ends as floats: a double as is, an integer converted, any
  /// other kind as 0.
  virtual void setRange(const Variant& min, const Variant& max) = 0;

 protected:
  ~IFormatterRange() = default;
};
