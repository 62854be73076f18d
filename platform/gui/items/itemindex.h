#pragma once
// How the GUI library names an item of an item view: a kind and what it
// refers to. Kind 0 (kRow): index is the row. Kind 1 (kObject): object is the
// item itself. Kind 2 (kHolder): object holds the item (its holder interface
// yields it). Any other kind names an item that a flat list does not
// resolve.

#include <cstdint>

class IUnknown;

struct ItemIndex {
  enum Kind : int32_t { kRow = 0, kObject = 1, kHolder = 2 };

  int32_t kind = kRow;
  int32_t index = 0;
  IUnknown* object = nullptr;  ///< kObject, kHolder: lent

  ItemIndex() = default;
  ItemIndex(int32_t row) : index(row) {}  // NOLINT: a row is an index
  ItemIndex(int32_t kind, int32_t index) : kind(kind), index(index) {}
  ItemIndex(int32_t kind, IUnknown* object) : kind(kind), object(object) {}
  /// The row, or -1 for an index of another kind.
  int32_t row() const { return kind == kRow ? index : -1; }
};
