/*
 * Keeps free slot numbers on a lock-free stack built from one 64-bit head and an array of links.
 * push and pop prepare a new head and install it by compare-exchange, starting over with the fresh
 * value when another thread was faster. init and destroy replace the array itself, so they must
 * not overlap with other calls.
 */
#include "simulator/core/attributes/atomicpolicy.h"

#include <new>

#include "simulator/core/attributes/alignedmemory.h"

namespace Core::Portable {

bool AtomicPolicy::FreeList::init(uint32_t slots) noexcept {
  destroy();
  if (slots == 0) return true;
  void* block = AlignedMemory::allocate(sizeof(std::atomic<uint32_t>) * slots);
  if (!block) return false;
  links = static_cast<std::atomic<uint32_t>*>(block);
  for (uint32_t i = 0; i < slots; ++i) new (&links[i]) std::atomic<uint32_t>(0);
  slotCount = slots;
  // The list starts empty; the owner pushes each slot that is free to take.
  head.store(0, std::memory_order_release);
  return true;
}

void AtomicPolicy::FreeList::destroy() noexcept {
  if (links) AlignedMemory::release(links);
  links = nullptr;
  slotCount = 0;
  head.store(0, std::memory_order_release);
}

void AtomicPolicy::FreeList::push(uint32_t slot) noexcept {
  if (slot >= slotCount) return;
  uint64_t old = head.load(std::memory_order_relaxed);
  for (;;) {
    // The link must be written before the exchange publishes the slot, and again after each
    // failure, as old then holds a new top. Pushing slot 3 on an empty list with tag 5 stores link
    // 0 and makes the head {6, 4}.
    links[slot].store(static_cast<uint32_t>(old & kSlotMask), std::memory_order_relaxed);
    const uint64_t next = (((old >> 32) + 1) << 32) | (uint64_t(slot) + 1);
    if (head.compare_exchange_weak(old, next, std::memory_order_release, std::memory_order_relaxed)) return;
  }
}

int64_t AtomicPolicy::FreeList::pop() noexcept {
  uint64_t old = head.load(std::memory_order_acquire);
  for (;;) {
    const uint32_t top = static_cast<uint32_t>(old & kSlotMask);
    if (top == 0) return -1;
    // A stale link is harmless: the tag makes the exchange below fail.
    const uint32_t below = links[top - 1].load(std::memory_order_relaxed);
    const uint64_t next = (((old >> 32) + 1) << 32) | below;
    if (head.compare_exchange_weak(old, next, std::memory_order_acquire, std::memory_order_acquire))
      return int64_t(top) - 1;
  }
}

void AtomicPolicy::FreeList::flush() noexcept {
  uint64_t old = head.load(std::memory_order_relaxed);
  // Only the head changes: push rewrites a slot's link anyway, and the raised tag defeats a pop
  // already under way.
  while (
      !head.compare_exchange_weak(old, ((old >> 32) + 1) << 32, std::memory_order_acq_rel, std::memory_order_relaxed)) {
  }
}

}  // namespace Core::Portable
