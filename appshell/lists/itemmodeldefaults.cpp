/*
 * Holds the longer default answers; a late detach spares a newer view.
 */
#include "appshell/lists/itemmodeldefaults.h"

void ItemModelDefaults::detachView(IItemView* view) {
  if (itemView == view) itemView = nullptr;
}

bool ItemModelDefaults::getColumns(IColumnList*& out) {
  out = nullptr;
  return false;
}
