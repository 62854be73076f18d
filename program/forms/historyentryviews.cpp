/*
 * Keeps one child view per shown history entry in step with the rows a list asks for. update
 * collects the entries through the model, compares them with those on show, and rebuilds all of
 * them if anything differs. place then positions each view by its index.
 */
#include "program/forms/historyentryviews.h"

#include <utility>

#include "core/object/object.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/components/iviewfactory.h"
#include "platform/gui/items/itemindex.h"
#include "platform/gui/views/inativeview.h"
#include "platform/gui/views/nativeview.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"

ObjectReference<IItemModel> HistoryEntryViews::modelOf(VenueHistoryItemCollection* history) {
  return history ? queryReference<IItemModel>(history->asUnknown()) : nullptr;
}

VenueHistoryItem* HistoryEntryViews::itemAt(IItemModel* model, int32_t row) {
  if (!model || row < 0) return nullptr;
  // The history keeps its entries: the one handed out outlives this reference.
  auto object = ObjectReference<IUnknown>::adopt(model->getItemObject(ItemIndex(row)));
  return unknownCast<VenueHistoryItem>(object.get());
}

bool HistoryEntryViews::open(IItemModel* model, int32_t row) {
  return model && row >= 0 && model->openItem(ItemIndex(row));
}

// The index used by viewAt, rowAt and place counts the views made, not the rows asked for. For
// rows 3, 4, 5 with no entry at 4, index 1 is row 5.
void HistoryEntryViews::update(NativeView* parent, IItemModel* model, const std::vector<int32_t>& rows) {
  std::vector<Entry> wanted;
  if (parent && model)
    for (int32_t row : rows)
      if (VenueHistoryItem* item = itemAt(model, row)) wanted.push_back(Entry{nullptr, row, GuardedReference(item)});
  bool same = wanted.size() == entries_.size();
  // Row and entry must both match, because the same row can hold another entry after the history
  // changes. Equal lists keep their views, so repeated calls are cheap.
  for (size_t i = 0; same && i < wanted.size(); ++i)
    same = entries_[i].view && entries_[i].row == wanted[i].row && entries_[i].item.get() == wanted[i].item.get();
  if (same) return;
  clear(parent);
  auto factory = queryReference<IViewFactory>(model);
  if (!parent || !factory) return;
  for (Entry& entry : wanted) {
    VenueHistoryItem* item = entry.item.get();
    if (!item) continue;
    Variant data;
    data.setObject(static_cast<IObject*>(item));
    auto made = adoptReference(factory->createView(CString(VenueHistoryItem::kListItemForm), data, Rect()));
    const auto native = queryReference<INativeView>(made.get());
    NativeView* view = NativeView::from(native.get());
    if (!view) continue;    // no such form entered: the list shows its rows bare
    parent->addView(view);  // the parent holds it
    // A plain pointer is enough, since the parent now holds the view; made and native drop their
    // counts at the end of this pass.
    entry.view = view;
    entries_.push_back(std::move(entry));
  }
}

// parent must be the one given to update, because the views are its children. With null the
// entries are forgotten but no view is removed.
void HistoryEntryViews::clear(NativeView* parent) {
  for (const Entry& entry : entries_)
    if (parent && entry.view) (void)parent->removeView(entry.view);
  entries_.clear();
}

NativeView* HistoryEntryViews::viewAt(int32_t index) const {
  return index >= 0 && index < count() ? entries_[static_cast<size_t>(index)].view : nullptr;
}

int32_t HistoryEntryViews::rowAt(int32_t index) const {
  return index >= 0 && index < count() ? entries_[static_cast<size_t>(index)].row : -1;
}

void HistoryEntryViews::place(int32_t index, const Rect& frame) {
  if (NativeView* view = viewAt(index)) view->setSize(frame);
}
