#pragma once
// How a list is sorted by one column: the column's id, a title, a comparison
// of two items (may be null) and the direction.

#include "core/object/object.h"
#include "core/text/cstring.h"
#include "core/text/string.h"

class ListViewItem;

class ListViewSorter : public Object {
  DECLARE_CLASS(ListViewSorter, Object)

 public:
  /// Below 0 when a sorts before b, 0 when equal, above 0 after.
  using CompareFunction = int32_t (*)(const ListViewItem& a, const ListViewItem& b);

  ListViewSorter() = default;
  ListViewSorter(const CString& columnId, const String& title, CompareFunction compare, bool descending = false)
      : columnId(columnId), title(title), compare(compare), descending(descending) {}
  ListViewSorter(const ListViewSorter&) = default;

  CString columnId;
  String title;
  CompareFunction compare = nullptr;
  bool descending = false;
};
