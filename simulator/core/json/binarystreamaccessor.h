#pragma once
// Binary access to a byte stream.

#include <cstdint>

#include "base/io/stream.h"
#include "simulator/core/json/binaryaccessor.h"

namespace Core::IO {

/// A `BinaryAccessor` over a `Core::IO::Stream` (borrowed, must outlive the
/// accessor). With the swap flag set, multi-byte numbers are stored in the
/// reverse of the host's byte order; the binary JSON code sets it on a
/// little-endian host so that numbers are stored big-endian.
class BinaryStreamAccessor : public BinaryAccessor {
 public:
  BinaryStreamAccessor(Core::IO::Stream& stream, bool byteSwap) noexcept : stream(stream), byteSwap(byteSwap) {}

  /// The swap flag that stores numbers big-endian on this host.
  static constexpr bool bigEndianSwap() noexcept;

  int read(void* buffer, int count) override { return stream.read(buffer, count); }
  int write(const void* buffer, int count) override { return stream.write(buffer, count); }

  /// Reads 8 bytes into `value` (swapped when the flag is set); true only
  /// when all 8 arrived (`value` is then set).
  bool readInt64(int64_t& value);
  /// Writes `value` as 8 bytes (swapped when the flag is set); true only
  /// when all 8 were taken.
  bool writeInt64(int64_t value);

  bool isByteSwap() const noexcept { return byteSwap; }
  Core::IO::Stream& getStream() const noexcept { return stream; }

 private:
  Core::IO::Stream& stream;
  bool byteSwap;
};

constexpr bool BinaryStreamAccessor::bigEndianSwap() noexcept { return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__; }

}  // namespace Core::IO
