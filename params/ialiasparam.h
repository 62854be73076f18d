#pragma once

#include "platform/text/iunknown.h"

class IParameter;

/// A parameter that stands for another one.
class IAliasParam : public IUnknown {
 public:
  static constexpr UID iid{0x18DE48EE, 0x1B7A, 0x462F, 0x9E, 0x24, 0xF9, 0x38, 0x6D, 0xB8, 0x92, 0xEA};
  /// Points the alias at original (lent; observed, not retained), or at
  /// nothing for null.
  virtual void setOriginal(IParameter* original) = 0;

 protected:
  ~IAliasParam() = default;
};
