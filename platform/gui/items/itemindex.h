#pragma once
// How the GUI library names a row of an item view: two words; when the first
// is 0 the second is the row index, any other first word names an item that
// a flat list does not resolve.

#include <cstdint>

struct ItemIndex {
  int32_t kind = 0;
  int32_t index = 0;

  ItemIndex() = default;
  ItemIndex(int32_t row) : index(row) {}  // NOLINT: a row is an index
  ItemIndex(int32_t kind, int32_t index) : kind(kind), index(index) {}
  /// The row, or -1 for an index of another kind.
  int32_t row() const { return kind == 0 ? index : -1; }
};
