#pragma once

#include <cstdint>

#include "base/containers/vector.h"
#include "core/text/cstring.h"

class IParameter;

/// One band of a crossover component: its frequency, filter type and on
/// switch (lent from the component's own parameters, null when the class
/// data names none that is there), the names they were found by (so a copy
/// binds its own), and one filter code per entry of the type list.
struct XOverBand {
  enum Role : int32_t { kFreq, kType, kActive, kRoleCount };

  IParameter* params[kRoleCount] = {};
  CString names[kRoleCount];
  Core::Vector<int32_t> codes{5};

  IParameter* get(Role role) const { return params[role]; }
};
