#pragma once
// The part of list models that holds the column list: made through the
// plug-in manager on first use and kept.

#include "appshell/lists/itemmodel.h"
#include "core/object/objectreference.h"
#include "platform/gui/items/icolumnlist.h"

class ListViewModelBase : public ItemModel {
  DECLARE_CLASS_ABSTRACT(ListViewModelBase, ItemModel)

 public:
  ListViewModelBase() = default;
  /// Shares other's column list (held once more).
  ListViewModelBase(const ListViewModelBase& other) = default;

  /// The column list, made on first use (lent); null when it cannot be made.
  IColumnList* getColumnList();
  /// The column list when it exists, lent; never makes one.
  IColumnList* getExistingColumns() const { return columns.get(); }

 protected:
  ObjectReference<IColumnList> columns;
  int32_t word = 0;
};
