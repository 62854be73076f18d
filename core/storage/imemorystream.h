#pragma once
// A byte stream over one memory block.

#include "core/storage/istream.h"

class IMemoryStream : public IStream {
 public:
  static constexpr UID iid{0x4BFCD923, 0xCD79, 0x47FF, 0x8F, 0xB4, 0xFE, 0x02, 0x45, 0x0B, 0x38, 0x18};

  /// The first byte of the block (lent; null when the stream holds none).
  virtual void* getData() const = 0;
  /// The number of valid bytes.
  virtual int32_t getLength() const = 0;
  /// Sets the valid length; false when n is negative or beyond the block.
  /// The position is lowered to n when it was beyond.
  virtual bool setLength(int32_t n) = 0;
  /// Resizes an owned block to n bytes and empties the stream; false when
  /// the block is not owned or cannot be resized.
  [[nodiscard]] virtual bool allocate(int32_t n) = 0;

 protected:
  ~IMemoryStream() = default;
};
