#pragma once

#include <cstdint>

#include "base/io/buffer.h"
#include "base/io/bufferprovider.h"
#include "base/io/stream.h"

namespace Core {
namespace IO {

/**
 * A byte stream in memory.
 *
 * A default stream owns its block and grows it in whole growth steps
 * (8192 bytes unless given) as it is written. A stream over a caller's block
 * reads those bytes, may overwrite bytes inside them, never grows, and never
 * frees or reallocates the block: the caller keeps it alive.
 *
 * Invariants: 0 <= position <= length <= block size; a stream has no gaps,
 * because seeks are clamped to the written length.
 */
class MemoryStream : public Stream, public BufferProvider {
 public:
  static constexpr int kDefaultGrowthStep = 8192;

  /** An empty owned stream; a growth step of 0 (or less) means it can never grow. */
  explicit MemoryStream(int growthStep = kDefaultGrowthStep) noexcept;

  /**
   * A stream over the caller's block (lent, not owned): its size is also
   * the length, and the stream cannot grow. A null block gives an empty,
   * non-growing stream.
   */
  MemoryStream(void* block, int size) noexcept;

  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  // Stream
  std::int64_t tell() override;
  /**
   * Mode 0 sets, 1 adds to the position, 2 adds to the length; any other
   * mode leaves the position. The result is clamped to 0..length, with the
   * arithmetic done in 64 bits so far offsets cannot wrap around.
   */
  std::int64_t seek(std::int64_t offset, int mode) override;
  /** Copies min (count, length - position) bytes; -1 for a negative count or null dst. */
  int read(void* dst, int count) override;
  /**
   * Writes at the position, growing an owned block when needed; answers
   * count, or -1 (stream unchanged) for a negative count, a null source,
   * a stream that cannot grow or a failed allocation.
   */
  int write(const void* src, int count) override;
  BufferProvider* getBufferProvider() override { return this; }

  // BufferProvider
  void detachBuffer(Buffer& out) override;

  /** Back to position 0. */
  void rewind() noexcept { position = 0; }

  /**
   * Sets the valid length; false when n is negative or beyond the block.
   * The position is lowered to n when it was beyond.
   */
  [[nodiscard]] bool setLength(int n) noexcept;

  /**
   * Resizes an owned block to n bytes and empties the stream (length and
   * position 0). False, changing nothing, when the block is not owned or
   * the resize fails.
   */
  [[nodiscard]] bool allocate(int n) noexcept;

  /** The bytes (lent; null when the stream holds no block). */
  void* getData() const noexcept { return buffer.getData(); }
  int getLength() const noexcept { return length; }
  int getPosition() const noexcept { return position; }
  int getGrowthStep() const noexcept { return growthStep; }
  const Buffer& getBuffer() const noexcept { return buffer; }

 private:
  Buffer buffer;
  std::int32_t growthStep;
  std::int32_t position = 0;
  std::int32_t length = 0;
};

}  // namespace IO
}  // namespace Core
