#pragma once
// The pools of the simulator's attribute trees and the pooled element classes.

#include "simulator/core/attributes/atomicpolicy.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributequeue.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/attributes/attributevalue.h"
#include "simulator/core/attributes/memorypool.h"

namespace Core::Portable {

using AttributePool = Core::MemoryPool<AtomicPolicy>;

/// The five fixed pools of the attribute model and the creation helpers
/// that take an element from its pool or, when the pool is empty, from the
/// heap. Every helper answers a new object that the caller owns and deletes
/// through its virtual destructor (which sends pooled memory back to its
/// pool); null only when the heap is short too.
///
/// The pools are made on first use (thread-safe) and are never destroyed:
/// elements may still be released after main returns, from static trees,
/// in any order of static destruction. Allocation and release are lock-free
/// and safe from any thread.
class PooledAttributes {
 public:
  static constexpr int kAttributeItems = 10000;
  static constexpr int kValueItems = 1000;
  static constexpr int kListItems = 4000;
  static constexpr int kQueueItems = 1000;
  static constexpr int kSmallStringItems = 1000;
  static constexpr int kSmallStringSize = 32;  ///< 31 characters and the NUL

  static AttributePool& attributePool();    ///< "Attribute2"
  static AttributePool& valuePool();        ///< "AttributeValue2"
  static AttributePool& listPool();         ///< "Attributes2"
  static AttributePool& queuePool();        ///< "AttributeQueue2"
  static AttributePool& smallStringPool();  ///< "SmallStringPool"

  /// An attribute with a null value (`Attribute2` or heap `Attribute`).
  [[nodiscard]] static Attribute* newAttribute(const char* name, int flags) noexcept;
  /// An empty unnamed value (`AttributeValue2` or heap `AttributeValue`).
  [[nodiscard]] static AttributeValue* newValue() noexcept;
  /// An empty list using `allocator` (`Attributes2` or heap `Attributes`).
  [[nodiscard]] static Attributes* newAttributes(AttributeAllocator* allocator) noexcept;
  /// An empty queue (`AttributeQueue2` or heap `AttributeQueue`).
  [[nodiscard]] static AttributeQueue* newQueue() noexcept;
};

struct AttributePoolAccess {
  static AttributePool& pool() { return PooledAttributes::attributePool(); }
};
struct ValuePoolAccess {
  static AttributePool& pool() { return PooledAttributes::valuePool(); }
};
struct ListPoolAccess {
  static AttributePool& pool() { return PooledAttributes::listPool(); }
};
struct QueuePoolAccess {
  static AttributePool& pool() { return PooledAttributes::queuePool(); }
};

/// The pooled variants: the same objects, whose deleting destructor gives
/// their memory back to the class's pool. Made only by `PooledAttributes`.
class Attribute2 : public Attribute, public Core::PooledObject<Attribute2, AttributePoolAccess> {
 public:
  using Attribute::Attribute;
};

class AttributeValue2 : public AttributeValue, public Core::PooledObject<AttributeValue2, ValuePoolAccess> {};

class Attributes2 : public Attributes, public Core::PooledObject<Attributes2, ListPoolAccess> {
 public:
  using Attributes::Attributes;
};

class AttributeQueue2 : public AttributeQueue, public Core::PooledObject<AttributeQueue2, QueuePoolAccess> {};

}  // namespace Core::Portable
