#pragma once

#include <cstdint>

class String;

/// The kinds of dynamics block, by the names of the component model.
class DynamicsType {
 public:
  enum : int32_t { kCompressor = 0, kExpander = 1, kCompLimiter = 2, kExpanderComp = 3, kInnerRange = 4 };

  /// The type of the first of "Compressor", "Expander", "CompLimiter",
  /// "ExpanderComp", "InnerRange" that equals text ignoring case;
  /// kCompressor for any other text.
  static int32_t fromName(const String& text);
};
