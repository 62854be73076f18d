#pragma once

#include <cstdint>

namespace Core {
namespace IO {

/**
 * A block of bytes that either owns its memory (and may reallocate it) or
 * lends a caller's block (which it never frees or reallocates).
 *
 * Memory comes from the C allocator, whose blocks are 16-byte aligned here.
 * A Buffer is movable, not copyable: exactly one Buffer owns a block.
 */
class Buffer {
 public:
  /** An empty block that owns (future) memory. */
  Buffer() noexcept = default;

  /**
   * A block over caller's memory of the given size. With owns = false the
   * caller keeps the memory alive and frees it; with owns = true the memory
   * must come from std::malloc and the Buffer frees it.
   */
  Buffer(void* data, int size, bool owns) noexcept;

  Buffer(Buffer&& other) noexcept;
  /** Frees an owned block first, then takes over the other's block. */
  Buffer& operator=(Buffer&& other) noexcept;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  /** Frees the bytes only when the block owns them. */
  ~Buffer();

  /**
   * Resizes the block to n usable bytes (allocating n + reserve).
   * Owned: contents up to the smaller size are kept; n = 0 frees.
   * Not owned: only n = 0 is possible and forgets the caller's bytes.
   * Answers false, leaving the block as it was, for a negative n, a size
   * that does not fit 32 bits or a failed allocation.
   */
  [[nodiscard]] bool resize(int n) noexcept;

  void* getData() const noexcept { return data; }
  int getSize() const noexcept { return size; }
  int getReserve() const noexcept { return reserve; }
  /** Extra bytes allocated beyond the size on every reallocation (0 by default). */
  void setReserve(int bytes) noexcept { reserve = bytes > 0 ? bytes : 0; }
  bool ownsData() const noexcept { return owns; }

  /**
   * Lowers the recorded size (never raises it): the memory is not
   * reallocated, the block just covers fewer valid bytes.
   */
  void truncate(int n) noexcept;

 private:
  void* data = nullptr;
  std::int32_t size = 0;
  std::int32_t reserve = 0;
  bool owns = true;

  void release() noexcept;
};

}  // namespace IO
}  // namespace Core
