#pragma once
// Fixed-size memory pool of the simulator's core library.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "simulator/core/attributes/alignedmemory.h"

namespace Core {

/// A pool of fixed-size items carved out of one 16-byte-aligned block at
/// construction. The pool never grows: when it runs dry, `allocate` answers
/// null and the caller falls back to the heap, which is not an error.
///
/// `LockPolicy` supplies the free list (`LockPolicy::FreeList`); with
/// `Core::Portable::AtomicPolicy` allocation and release are lock-free and
/// safe from any thread.
template <class LockPolicy>
class MemoryPool {
 public:
  /// One block of items {block, item count, next, previous}.
  struct Bucket {
    void* block = nullptr;
    int count = 0;
    Bucket* next = nullptr;
    Bucket* previous = nullptr;
  };

  /// Makes `count` items of `itemSize` bytes each, at a stride of the size
  /// rounded up to 16. `name` is borrowed and must outlive the pool. When
  /// memory is short the pool is simply empty.
  MemoryPool(std::size_t itemSize, int count, const char* name) noexcept
      : itemSize(itemSize), stride((itemSize + 15) & ~std::size_t(15)), name(name ? name : "") {
    if (count > 0 && !buckets) addBucket(count);
  }

  /// Frees every block. Items still handed out become invalid, which is
  /// why the simulator's pools are never destroyed (see pooledattributes.h).
  ~MemoryPool() {
    freeList.flush();
    while (buckets) {
      Bucket* next = buckets->next;
      Core::Portable::AlignedMemory::release(buckets->block);
      delete buckets;
      buckets = next;
    }
    freeList.destroy();
  }

  MemoryPool(const MemoryPool&) = delete;
  MemoryPool& operator=(const MemoryPool&) = delete;

  /// An item of at least `getItemSize` bytes, 16-byte aligned, with
  /// unspecified contents; null when the pool is exhausted. The caller gives
  /// it back with `release`.
  void* allocate() noexcept {
    const int64_t slot = freeList.pop();
    if (slot < 0) return nullptr;
    return static_cast<char*>(buckets->block) + std::size_t(slot) * stride;
  }

  /// Gives back an item from `allocate`. A pointer the pool does not own is
  /// ignored.
  void release(void* item) noexcept {
    if (!owns(item)) return;
    const std::size_t offset = std::size_t(static_cast<char*>(item) - static_cast<char*>(buckets->block));
    std::memset(item, 0, sizeof(void*));  // the first word is cleared before the push
    freeList.push(uint32_t(offset / stride));
  }

  /// True when `item` is the start of one of this pool's items.
  bool owns(const void* item) const noexcept {
    if (!buckets || !item) return false;
    const char* base = static_cast<const char*>(buckets->block);
    const char* p = static_cast<const char*>(item);
    if (p < base || p >= base + stride * std::size_t(buckets->count)) return false;
    return std::size_t(p - base) % stride == 0;
  }

  std::size_t getItemSize() const noexcept { return itemSize; }
  int getItemCount() const noexcept { return buckets ? buckets->count : 0; }
  const char* getName() const noexcept { return name; }

 private:
  void addBucket(int count) noexcept {
    void* block = Core::Portable::AlignedMemory::allocate(stride * std::size_t(count) + 16);
    if (!block) return;
    Bucket* bucket = new (std::nothrow) Bucket;
    if (!bucket || !freeList.init(uint32_t(count))) {
      delete bucket;
      Core::Portable::AlignedMemory::release(block);
      return;
    }
    bucket->block = block;
    bucket->count = count;
    buckets = bucket;
    // Pushed from the top so that the first allocations come from the
    // start of the block.
    for (int i = count - 1; i >= 0; --i) {
      std::memset(static_cast<char*>(block) + std::size_t(i) * stride, 0, sizeof(void*));
      freeList.push(uint32_t(i));
    }
  }

  typename LockPolicy::FreeList freeList;
  std::size_t itemSize;
  std::size_t stride;
  const char* name;
  Bucket* buckets = nullptr;
};

/// Base of a class whose objects may live in a pool: its deleting destructor
/// gives the memory back to the pool that `PoolAccess::pool()` answers
/// instead of the heap. Construct such objects only with placement new into
/// an item of that pool.
template <class T, class PoolAccess>
class PooledObject {
 public:
  static void operator delete(void* item) noexcept { PoolAccess::pool().release(item); }
};

}  // namespace Core
