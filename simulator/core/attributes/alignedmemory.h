#pragma once
// Heap blocks of the simulator's core library.

#include <cstddef>

namespace Core::Portable {

/// Every heap block of the simulator's core library is 16-byte aligned, so
/// pooled items, text buffers and heap fallbacks can hold any scalar type.
class AlignedMemory {
 public:
  static constexpr std::size_t kAlignment = 16;

  /// A new block of at least `size` bytes (a size of 0 is taken as 1),
  /// aligned to 16. The caller owns it and gives it back with `release`.
  /// Answers null when memory is short.
  static void* allocate(std::size_t size) noexcept;

  /// Resizes a block from `allocate` (null acts like `allocate`), keeping
  /// its first min(old, new) bytes. Answers the new block, or null when
  /// memory is short; the old block is then left untouched and still owned.
  static void* reallocate(void* block, std::size_t oldSize, std::size_t newSize) noexcept;

  /// Frees a block from `allocate`/`reallocate`; null does nothing.
  static void release(void* block) noexcept;
};

}  // namespace Core::Portable
