#pragma once
// An unnamed, ordered list of values: the array of attribute lists. Its
// elements are Attributes with empty names, owned by the queue. Values come
// out first in, first out (Attributes::unqueueAttribute).

#include <cstdint>

#include "core/attributes/attribute.h"
#include "core/attributes/iattributequeue.h"
#include "core/containers/objectarray.h"

class AttributeQueue : public ObjectArray, public IAttributeQueue {
  DECLARE_CLASS(AttributeQueue, ObjectArray)
 public:
  /// Empty; owns its elements.
  AttributeQueue();
  /// Clones of every element (growth step 5), owns flag copied.
  AttributeQueue(const AttributeQueue& other) = default;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(ObjectArray)

  // IAttributeQueue
  [[nodiscard]] bool appendValue(const Variant& value, int32_t flags) override;

  /// The element at index (lent), null outside the range.
  Attribute* getEntry(int32_t index) const { return static_cast<Attribute*>(at(index)); }
  /// Removes the oldest element without releasing it: the caller gets the
  /// queue's reference. Null when empty.
  Attribute* takeFirst() { return static_cast<Attribute*>(removeAt(0)); }
};
