#pragma once
// Unnamed list of values of the simulator's attribute trees.

#include "base/containers/vector.h"

namespace Core::Portable {

class AttributeValue;

/// An ordered list of unnamed values (a JSON array). The queue owns its
/// items and deletes each through its virtual destructor, so pooled and
/// heap items may be mixed. Not synchronised: one thread at a time.
class AttributeQueue {
 public:
  AttributeQueue() noexcept;
  virtual ~AttributeQueue();
  AttributeQueue(const AttributeQueue&) = delete;
  AttributeQueue& operator=(const AttributeQueue&) = delete;

  /// Takes over `value` and appends it. False when the storage cannot grow
  /// (or `value` is null): the value is then NOT taken over and the caller
  /// still owns it.
  [[nodiscard]] bool append(AttributeValue* value) noexcept;

  int count() const noexcept;
  /// The item at `index` (lent), null outside 0 .. count - 1.
  AttributeValue* at(int index) const noexcept;

  /// Deletes every item and frees the storage.
  void removeAll() noexcept;

 private:
  Core::Vector<AttributeValue*> items;
};

}  // namespace Core::Portable
