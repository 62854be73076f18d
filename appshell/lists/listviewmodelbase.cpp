#include "appshell/lists/listviewmodelbase.h"

#include "platform/system/files/pluginmanager.h"

DEFINE_CLASS_ABSTRACT(ListViewModelBase, ItemModel, "ListViewModelBase");

ListViewModelBase::ListViewModelBase(const ListViewModelBase& other)
    : ItemModel(other), columns(retainOf(other.columns)), word(other.word) {}

ListViewModelBase::~ListViewModelBase() { releaseAndClear(columns); }

IColumnList* ListViewModelBase::getColumnList() {
  if (!columns)
    GetPlugInManager()->createInstance(IColumnList::kClassId, IColumnList::iid, reinterpret_cast<void**>(&columns));
  return columns;
}
