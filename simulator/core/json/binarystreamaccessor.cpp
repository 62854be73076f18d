/*
 * Moves 64-bit integers between memory and the stream, reversing a local copy of the bytes when
 * the swap flag is set.
 */
#include "simulator/core/json/binarystreamaccessor.h"

#include <cstring>

namespace Core::IO {

bool BinaryStreamAccessor::readInt64(int64_t& value) {
  unsigned char bytes[8];
  if (read(bytes, 8) != 8) return false;
  if (byteSwap)
    for (int i = 0; i < 4; ++i) {
      // Four exchanges of mirrored bytes reverse all eight: 0 with 7, 1 with 6, 2 with 5, 3 with
      // 4.
      const unsigned char t = bytes[i];
      bytes[i] = bytes[7 - i];
      bytes[7 - i] = t;
    }
  std::memcpy(&value, bytes, 8);
  return true;
}

bool BinaryStreamAccessor::writeInt64(int64_t value) {
  unsigned char bytes[8];
  std::memcpy(bytes, &value, 8);
  if (byteSwap)
    for (int i = 0; i < 4; ++i) {
      const unsigned char t = bytes[i];
      bytes[i] = bytes[7 - i];
      bytes[7 - i] = t;
    }
  return write(bytes, 8) == 8;
}

}  // namespace Core::IO
