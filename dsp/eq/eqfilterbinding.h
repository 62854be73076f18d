#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "params/parameters/iparameter.h"

/// A filter drawn with an EQ's curves: its type code, and the paths of its
/// frequency and on switch below the EQ component. The parameters are
/// resolved, held and observed while the component is initialised.
struct EqFilterBinding {
  int32_t type = 8;
  CString freqPath;
  ObjectReference<IParameter> freq;
  CString activePath;
  ObjectReference<IParameter> active;
};
