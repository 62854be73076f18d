/*
 * Tests an identifier for zero and prints it from its numeric fields, so the text does not depend
 * on the machine's byte order.
 */
#include "simulator/core/components/uid.h"

#include <cinttypes>
#include <cstdio>

namespace Core::Portable {

bool UID::isNull() const {
  if (data1 != 0 || data2 != 0 || data3 != 0) return false;
  for (uint8_t b : data4)
    if (b != 0) return false;
  return true;
}

bool UID::toString(char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return false;
  if (size < 39) {
    buffer[0] = '\0';
    return false;
  }
  // Fixed widths keep leading zeros: a data1 of 0x1A prints as 0000001A, so the length stays 38.
  std::snprintf(buffer, size_t(size), "{%08" PRIX32 "-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1,
                unsigned(data2), unsigned(data3), unsigned(data4[0]), unsigned(data4[1]), unsigned(data4[2]),
                unsigned(data4[3]), unsigned(data4[4]), unsigned(data4[5]), unsigned(data4[6]), unsigned(data4[7]));
  return true;
}

}  // namespace Core::Portable
