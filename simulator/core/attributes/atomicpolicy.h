#pragma once
// Lock policy of the simulator's memory pools: a lock-free LIFO of item slots.

#include <atomic>
#include <cstdint>

namespace Core::Portable {

/// The lock policy `Core::MemoryPool` is instantiated with. Its `FreeList`
/// is a lock-free LIFO of slot indices that any thread may push to and pop
/// from at any time.
///
/// Why indices and a tag: a pool's slots are known up front, so the list
/// head is one 64-bit word {modification tag, slot + 1}. Every successful
/// push or pop bumps the tag, so a pop that read a head which has since been
/// popped and pushed again (the ABA case) fails its compare-exchange and
/// retries. The links live in a separate array of atomics, not inside the
/// items, so the owner of an item may overwrite all of its bytes freely.
class AtomicPolicy {
 public:
  class FreeList {
   public:
    FreeList() noexcept = default;
    ~FreeList() { destroy(); }
    FreeList(const FreeList&) = delete;
    FreeList& operator=(const FreeList&) = delete;

    /// Prepares links for `slots` slots, all of them off the list.
    /// False when memory is short (the list then stays empty).
    [[nodiscard]] bool init(uint32_t slots) noexcept;

    /// Frees the links; the list must not be used afterwards.
    void destroy() noexcept;

    /// Puts `slot` (below the count given to `init`) on the list.
    void push(uint32_t slot) noexcept;

    /// Takes the most recently pushed slot off the list; -1 when empty.
    int64_t pop() noexcept;

    /// Empties the list at once.
    void flush() noexcept;

   private:
    static constexpr uint64_t kSlotMask = 0xFFFFFFFFu;

    std::atomic<uint64_t> head{0};           // {tag << 32 | slot + 1}, slot part 0 = empty
    std::atomic<uint32_t>* links = nullptr;  // per slot: the slot below it + 1, 0 = none
    uint32_t slotCount = 0;
  };
};

}  // namespace Core::Portable
