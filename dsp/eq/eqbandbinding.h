#pragma once

#include <cstdint>

#include "core/text/cstring.h"

class IParameter;

/// The parameters of one EQ band: found by name among the EQ component's own
/// parameters (lent from its container, never owned), null when the class
/// data names none or a name that is not there. A copy of the component
/// binds its own parameters of the same names.
struct EqBandBinding {
  enum Role : int32_t { kType, kGain, kQ, kFreq, kActive, kRoleCount };

  IParameter* params[kRoleCount] = {};

  IParameter* get(Role role) const { return params[role]; }
  /// True when parameter is one of the five.
  bool binds(const IParameter* parameter) const {
    if (!parameter) return false;
    for (const IParameter* p : params)
      if (p == parameter) return true;
    return false;
  }
};
