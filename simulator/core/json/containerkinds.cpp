/*
 * Keeps one flag per open container, object or array, in an inline array until that is full, then
 * in allocated blocks of doubling size.
 */
#include "simulator/core/json/containerkinds.h"

#include <cstddef>
#include <cstring>

#include "simulator/core/attributes/alignedmemory.h"

namespace Core::Text::Json {

ContainerKinds::~ContainerKinds() {
  if (kinds != inlineKinds) Core::Portable::AlignedMemory::release(kinds);
}

bool ContainerKinds::push(bool isObject) noexcept {
  if (depth == capacity) {
    const int grown = capacity * 2;
    void* fresh = Core::Portable::AlignedMemory::allocate(std::size_t(grown));
    // Nothing has changed yet at this point, so a failed push leaves the stack as it was.
    if (!fresh) return false;
    std::memcpy(fresh, kinds, std::size_t(depth));
    if (kinds != inlineKinds) Core::Portable::AlignedMemory::release(kinds);
    kinds = static_cast<unsigned char*>(fresh);
    capacity = grown;
  }
  kinds[depth++] = isObject ? 1 : 0;
  return true;
}

}  // namespace Core::Text::Json
