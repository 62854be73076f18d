#pragma once
// Actions a control asks of a device tree's root for one parameter.

#include <cstdint>

#include "core/values/variant.h"
#include "platform/text/iunknown.h"

class IParameter;

/// {kind, value}: kind 2 carries a new value for the parameter, kind 4
/// announces that the menu of a string parameter is about to open.
struct ParamAction {
  enum Kind : int32_t { kSetValue = 2, kOpenMenu = 4 };
  int32_t kind = 0;
  Variant value;
};

class IParamActionHandler : public IUnknown {
 public:
  static constexpr UID iid{0xB17E3F80, 0x0E16, 0x4FC8, 0x85, 0x2D, 0x30, 0xF2, 0xF8, 0x2A, 0xC8, 0xF9};

  /// Handles action for parameter (both lent); false when nothing handled it.
  virtual bool handleAction(IParameter* parameter, const ParamAction& action) = 0;

 protected:
  ~IParamActionHandler() = default;
};
