#pragma once

#include <cstdint>

class IParameter;

/// The value of a parameter as the DSP components read it. Every reader
/// takes a null parameter and answers what it says then.
class ParamValue {
 public:
  /// A double or an integer value as a float; fallback without parameter
  /// and for a number whose float is not finite (a device can send any
  /// number: NaN and infinity never reach a design or a display this way);
  /// 0 for a value of another kind.
  static float readFloat(IParameter* p, float fallback);
  /// The value as an integer (a double truncated, NaN 0); 0 for any other
  /// value or no parameter.
  static int32_t readInt(IParameter* p);
  /// True for a non-zero integer or a double whose truncation is not 0;
  /// false otherwise and without parameter.
  static bool isOn(IParameter* p);
  /// True when the parameter exists, is enabled and is not read-only: the
  /// DSP components change only such parameters.
  static bool isWritable(IParameter* p);
};
