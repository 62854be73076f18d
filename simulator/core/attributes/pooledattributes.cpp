/*
 * Hands out tree elements from fixed pools and turns to the heap when a pool has no item left.
 * Each pool is built on the first call of its accessor by a function-local static, whose
 * initialisation is thread-safe. That static is only a reference to a heap object, so no pool
 * destructor runs at exit.
 */
#include "simulator/core/attributes/pooledattributes.h"

#include <new>

namespace Core::Portable {

namespace {

// Made on first use and kept until the process ends (see the header).
AttributePool& makePool(std::size_t itemSize, int count, const char* name) {
  return *new AttributePool(itemSize, count, name);
}

}  // namespace

AttributePool& PooledAttributes::attributePool() {
  static AttributePool& pool = makePool(sizeof(Attribute2), kAttributeItems, "Attribute2");
  return pool;
}

AttributePool& PooledAttributes::valuePool() {
  static AttributePool& pool = makePool(sizeof(AttributeValue2), kValueItems, "AttributeValue2");
  return pool;
}

AttributePool& PooledAttributes::listPool() {
  static AttributePool& pool = makePool(sizeof(Attributes2), kListItems, "Attributes2");
  return pool;
}

AttributePool& PooledAttributes::queuePool() {
  static AttributePool& pool = makePool(sizeof(AttributeQueue2), kQueueItems, "AttributeQueue2");
  return pool;
}

AttributePool& PooledAttributes::smallStringPool() {
  static AttributePool& pool = makePool(kSmallStringSize, kSmallStringItems, "SmallStringPool");
  return pool;
}

Attribute* PooledAttributes::newAttribute(const char* name, int flags) noexcept {
  // Item contents are unspecified, so the object must be constructed in place. The heap fallback
  // has to be a plain Attribute: the operator delete of Attribute2 hands memory to the pool, which
  // ignores pointers it does not own, so a heap block would never be freed. The other helpers
  // follow the same pattern.
  if (void* item = attributePool().allocate()) return new (item) Attribute2(name, flags);
  return new (std::nothrow) Attribute(name, flags);
}

AttributeValue* PooledAttributes::newValue() noexcept {
  if (void* item = valuePool().allocate()) return new (item) AttributeValue2;
  return new (std::nothrow) AttributeValue;
}

Attributes* PooledAttributes::newAttributes(AttributeAllocator* allocator) noexcept {
  if (void* item = listPool().allocate()) return new (item) Attributes2(allocator);
  return new (std::nothrow) Attributes(allocator);
}

AttributeQueue* PooledAttributes::newQueue() noexcept {
  if (void* item = queuePool().allocate()) return new (item) AttributeQueue2;
  return new (std::nothrow) AttributeQueue;
}

}  // namespace Core::Portable
