#pragma once
// The two 32-bit style words of a view: what a view class reads from them is
// its own (the parameter displays, for example, keep their modes there).

#include <cstdint>

struct StyleFlags {
  uint32_t first = 0;
  uint32_t second = 0;

  bool isEmpty() const { return first == 0 && second == 0; }
  /// Both words as one 64-bit value: the first in the low half.
  uint64_t toInt64() const { return static_cast<uint64_t>(second) << 32 | first; }
};
