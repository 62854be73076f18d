#pragma once
// A hash index from names to the attributes of one long list, so that
// finding a name costs the same however many names the list holds (a list
// read from outside input may hold hundreds of thousands).
//
// Ownership: the index owns its slot table only; the attributes are lent by
// the list that owns them, which keeps the index in step with its items (an
// attribute's name must not change while it is indexed). Where equal names
// occur, the one entered first is found. When memory runs out, insert and
// rebuild answer false and leave the index empty: the list then finds names
// by scanning, as it does while it is short.

#include <cstdint>

class Attribute;

class AttributeIndex {
 public:
  AttributeIndex() = default;
  ~AttributeIndex();
  AttributeIndex(const AttributeIndex&) = delete;
  AttributeIndex& operator=(const AttributeIndex&) = delete;

  /// True while the index holds a table (it may then be relied on).
  bool isBuilt() const { return slots_ != nullptr; }
  /// The attributes entered.
  int32_t count() const { return count_; }

  /// Enters the count attributes of items (lent), replacing what the index
  /// held. False, with the index empty, when memory ran out.
  [[nodiscard]] bool rebuild(Attribute* const* items, int32_t count);
  /// Enters attribute (lent) unless an attribute of that name is entered
  /// already. False, with the index empty, when memory ran out.
  [[nodiscard]] bool insert(Attribute* attribute);
  /// The attribute named name (NUL-terminated; hash as Attribute::hashName
  /// gives it), lent, or null.
  Attribute* find(const char* name, uint32_t hash) const;
  /// Frees the table.
  void clear();

 private:
  /// A slot keeps the name's hash beside the attribute, so that a probe
  /// touches the attribute itself only when the hashes agree (a long list's
  /// attributes lie all over the memory).
  struct Slot {
    Attribute* attribute;
    uint32_t hash;
  };
  /// Doubles the table (or makes the first one) for at least want entries.
  [[nodiscard]] bool reserve(int32_t want);
  void place(Attribute* attribute, uint32_t hash);

  Slot* slots_ = nullptr;
  uint32_t mask_ = 0;  // table size - 1 (a power of two)
  int32_t count_ = 0;
};
