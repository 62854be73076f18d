/*
 * Spreads one check state over rows while the mouse is dragged: onBegin fixes the state, apply
 * sets it at the press and at each move.
 */
#include "appshell/lists/listcheckmarkhandler.h"

#include <algorithm>

#include "appshell/lists/listviewmodel.h"

ListCheckMarkHandler::ListCheckMarkHandler(ListViewModel* model, int32_t startRow) : model(model), startRow(startRow) {
  flags = IMouseHandler::kCheckMarks;
}

void ListCheckMarkHandler::onBegin() {
  ListViewItem* start = model->getItem(startRow);
  // A start row without an item counts as unchecked, giving true.
  newState = !(start && start->isChecked());
  apply();
}

bool ListCheckMarkHandler::onMove(int32_t) {
  apply();
  return true;
}

void ListCheckMarkHandler::apply() {
  IItemView* view = model->getItemView();
  int32_t count = model->getItemCount();
  if (!view || count == 0) return;
  // A row outside the list becomes the nearest end: with 10 rows, -1 becomes 0 and 12 becomes 9.
  int32_t row = std::clamp(view->getRowAt(currentEvent.where), 0, count - 1);
  int32_t from = std::min(startRow, row), to = std::max(startRow, row);
  for (int32_t r = std::max(from, 0); r <= to && r < count; ++r) {
    ListViewItem* item = model->getItem(r);
    if (!item || item->isChecked() == newState) continue;
    item->setChecked(newState);
    view->invalidateRow(r);
    model->notifyItemChecked(item);
  }
}
