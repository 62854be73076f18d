#pragma once
// The formatters and curves that parameters of the same units (or curve) and
// range have in common, made once and handed to every such parameter: a
// hundred mirrored speakers of one model would otherwise each hold a copy
// per parameter. What is handed out is never changed afterwards; code that
// wants another range asks for (or makes) another one.
//
// The table keeps at most kMaxEntries of each kind: ranges come from
// devices too, so past that a fresh, unshared part is made for each ask.
// GUI thread only.

#include <string_view>

#include "core/object/objectreference.h"

class IFormatter;
class IParamCurve;

class SharedParamParts {
 public:
  static constexpr size_t kMaxEntries = 4096;

  /// The formatter named units (FormatterFactory) whose range, when it has
  /// one, is min..max. A reference of the caller's; null when the factory
  /// makes none or memory runs out.
  static ObjectReference<IFormatter> formatter(std::string_view units, float min, float max);
  /// The curve named name (ParamCurveRegistry) whose interpolator, when it
  /// has one, spans min..max around mid. A reference of the caller's; null
  /// as above.
  static ObjectReference<IParamCurve> curve(std::string_view name, float min, float max, float mid);
};
