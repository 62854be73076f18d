#pragma once

#include <cstdint>

namespace Core::Portable {

// A 16-byte class identifier.
struct UID {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};

  // True when all 16 bytes are zero.
  bool isNull() const;

  // Writes the text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (38
  // characters, upper-case hexadecimal) into `buffer`. False, with an
  // empty text when size > 0, when `size` is below 39.
  [[nodiscard]] bool toString(char* buffer, int size) const;
};

}  // namespace Core::Portable
