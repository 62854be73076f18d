/*
 * Hands out 16-byte aligned blocks and resizes them by allocating, copying and releasing, with the
 * old size supplied by the caller.
 */
#include "simulator/core/attributes/alignedmemory.h"

#include <cstdlib>
#include <cstring>

namespace Core::Portable {

void* AlignedMemory::allocate(std::size_t size) noexcept {
  if (size == 0) size = 1;
  // aligned_alloc wants a multiple of the alignment.
  const std::size_t rounded = (size + kAlignment - 1) & ~(kAlignment - 1);
  // A size close to the maximum wraps round to a small number, which this catches.
  if (rounded < size) return nullptr;
  return std::aligned_alloc(kAlignment, rounded);
}

void* AlignedMemory::reallocate(void* block, std::size_t oldSize, std::size_t newSize) noexcept {
  void* fresh = allocate(newSize);
  if (!fresh) return nullptr;
  if (block) {
    std::memcpy(fresh, block, oldSize < newSize ? oldSize : newSize);
    release(block);
  }
  return fresh;
}

void AlignedMemory::release(void* block) noexcept { std::free(block); }

}  // namespace Core::Portable
