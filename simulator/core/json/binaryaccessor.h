#pragma once
// Byte access of the binary JSON reader and writer.

namespace Core::IO {

/// Moves raw bytes for the binary readers and writers.
class BinaryAccessor {
 public:
  virtual ~BinaryAccessor() = default;
  /// Reads up to `count` bytes; answers the count actually read (0 or less
  /// at the end or on failure).
  virtual int read(void* buffer, int count) = 0;
  /// Writes `count` bytes; answers the count actually written (less than
  /// `count`, or -1, on failure).
  virtual int write(const void* buffer, int count) = 0;
};

}  // namespace Core::IO
