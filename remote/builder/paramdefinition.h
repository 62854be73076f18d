#pragma once

#include <cstdint>

#include "remote/model/rangeinfo.h"

class ComponentModel;
class ModelElement;
class ParamElement;

/// The effective description of one "zel:Param": its type code, its
/// effective range, and for a list the "zel:StringList" whose id is the
/// range's units.
struct ParamDefinition {
  int32_t type = 0;
  RangeInfo range;
  ModelElement* stringList = nullptr;  ///< lent by the document; null when none

  /// Fills the definition of element from document's definitions (lent).
  void fromParam(ParamElement& element, ComponentModel* document);
};
