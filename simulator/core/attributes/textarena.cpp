/*
 * Collects bytes in one contiguous buffer that moves from inlineData to ever larger heap blocks,
 * so a pointer into it may dangle after an append that grows.
 */
#include "simulator/core/attributes/textarena.h"

#include <cstring>

#include "simulator/core/attributes/alignedmemory.h"

namespace Core::Text {

TextArena::~TextArena() {
  if (data != inlineData) Core::Portable::AlignedMemory::release(data);
}

bool TextArena::append(const char* bytes, std::size_t count, std::size_t limit) noexcept {
  // Testing count first keeps limit - count from wrapping below zero; with limit 100 and count 30,
  // used may be at most 70.
  if (count > limit || used > limit - count) return false;
  if (used + count > capacity) {
    // Doubling repeats until the bytes fit: capacity 256, used 250 and count 300 need 550, so 512
    // is passed over for 1024.
    std::size_t grown = capacity * 2;
    while (grown < used + count) grown *= 2;
    void* fresh = Core::Portable::AlignedMemory::allocate(grown);
    if (!fresh) return false;
    std::memcpy(fresh, data, used);
    if (data != inlineData) Core::Portable::AlignedMemory::release(data);
    data = static_cast<char*>(fresh);
    capacity = grown;
  }
  std::memcpy(data + used, bytes, count);
  used += count;
  return true;
}

}  // namespace Core::Text
