#pragma once
// Named list of values of the simulator's attribute trees.

#include <cstdint>

#include "base/containers/vector.h"

namespace Core {
class AttributeHandler;
}

namespace Core::Portable {

class Attribute;
class AttributeAllocator;

/// An ordered list of named values: the simulator's settings sections,
/// protocol messages and component state. Attributes stay in the order they
/// were added; names need not be unique (lookups find the first). The list
/// owns its attributes and creates and releases them through its allocator.
///
/// Not copyable. Not synchronised: one thread at a time.
class Attributes {
 public:
  /// An empty list whose attributes come from `allocator` (null: the
  /// default allocator). The allocator is borrowed and must outlive the list.
  explicit Attributes(AttributeAllocator* allocator = nullptr) noexcept;
  virtual ~Attributes();
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;

  /// The first attribute named exactly `name` (byte for byte; null searches
  /// for the empty name), lent; null when there is none.
  Attribute* lookup(const char* name) const noexcept;

  /// `lookup(name)`, or else a new attribute of that name (copied) with a
  /// null value, appended. Lent. Null only when memory is short.
  Attribute* getOrAdd(const char* name) noexcept;

  /// The text of the first attribute of that name when it is a string
  /// (null for the empty string); null when that attribute is not a string
  /// or there is none. The search stops at the first attribute of the name.
  const char* getString(const char* name) const noexcept;

  /// `getInt64` of the first attribute of that name; 0 when there is none.
  int64_t getInt64(const char* name) const noexcept;

  int count() const noexcept;
  /// The attribute at `index` (lent); null outside 0 .. count - 1.
  Attribute* at(int index) const noexcept;

  /// Takes over `attribute` (made by this list's allocator) and appends it.
  /// False when the storage cannot grow (or `attribute` is null): it is then
  /// NOT taken over and the caller still owns it.
  [[nodiscard]] bool append(Attribute* attribute) noexcept;

  /// Releases every attribute through the allocator and frees the storage.
  void removeAll() noexcept;

  /// Sends the list as events: `beginObject(name, flags)`, each attribute
  /// under its own name (flags 0), `endObject(name, flags)`. Stops at the
  /// first event the handler refuses and answers false; true when all were
  /// taken.
  [[nodiscard]] bool emit(Core::AttributeHandler& handler, const char* name = nullptr, int flags = 0) const;

  /// The allocator of this list (lent).
  AttributeAllocator* getAllocator() const noexcept { return allocator; }

 private:
  Core::Vector<Attribute*> attributes;
  AttributeAllocator* allocator;
};

}  // namespace Core::Portable
