/*
 * Keeps an item view's columns in the order they were added and finds them by position or by exact
 * id; objects are made through the plug-in manager once registerClass has run.
 */
#include "platform/gui/items/columnlist.h"

#include <new>

#include "platform/system/files/pluginmanager.h"

namespace {

IUnknown* makeColumnList() { return static_cast<IColumnList*>(new (std::nothrow) ColumnList); }

}  // namespace

void ColumnList::registerClass() { PlugInManager::instance().registerClass(kClassId, &makeColumnList); }

const char* ColumnList::getColumnId(int32_t index) const {
  if (index < 0 || index >= countColumns()) return "";
  return columns_[static_cast<size_t>(index)].id.c_str();
}

// Ids may repeat, since addColumn does not check for them; the lowest index wins.
int32_t ColumnList::findColumn(const char* id) const {
  if (!id) return -1;
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].id == id) return static_cast<int32_t>(i);
  return -1;
}

void ColumnList::addColumn(const char* id, const char* title, int32_t width) {
  columns_.push_back({id ? id : "", title ? title : "", width});
}

int32_t ColumnList::getColumnWidth(int32_t index) const {
  if (index < 0 || index >= countColumns()) return 0;
  return columns_[static_cast<size_t>(index)].width;
}
