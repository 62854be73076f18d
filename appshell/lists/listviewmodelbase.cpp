/*
 * Creates the column list on demand; a failed attempt leaves the reference null, so the next call
 * tries again.
 */
#include "appshell/lists/listviewmodelbase.h"

#include "appshell/views/guiobject.h"

DEFINE_CLASS_ABSTRACT(ListViewModelBase, ItemModel, "ListViewModelBase");

IColumnList* ListViewModelBase::getColumnList() {
  if (!columns) columns = createGuiObject<IColumnList>(IColumnList::kClassId);
  return columns.get();
}
