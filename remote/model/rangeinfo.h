#pragma once

#include <cstdint>
#include <string>

/// The values of a value range as the model gives them.
struct RangeInfo {
  static constexpr size_t kNameCapacity = 63;

  /// Presence bits: set when the attribute was read as a number.
  enum Presence : int32_t { kMin = 0x01, kMax = 0x02, kMid = 0x04, kDef = 0x08, kSteps = 0x10 };

  double min = 0.0;
  double max = 1.0;
  double mid = 0.0;  ///< the curve's factor
  double def = 0.0;
  int32_t steps = 0;
  std::string units;  ///< a formatter name, or for a list the string list's id
  std::string curve;  ///< a parameter curve name
};
