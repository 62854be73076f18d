/*
 * Keeps an ordered, owning array of ListViewItems and shows it in an item view as rows and
 * columns. Queries from the view turn a row number into an item through resolveItem and a column
 * number into a kind through columnKind; drawing, measuring and editing branch on these. Changes
 * travel back as signals such as itemChecked or selectionChanged. Row numbers hold only until the
 * array changes, so removal and sorting work with item pointers and look the row up again.
 * addItem, insertItem and removeItemObject send no signal; removeItem and removeSelectedItems do
 * so when they are done.
 */
#include "appshell/lists/listviewmodel.h"

#include <algorithm>
#include <utility>

#include "appshell/lists/boxededitinfo.h"
#include "appshell/lists/listcheckmarkhandler.h"
#include "core/signals/message.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/iimage.h"
#include "platform/gui/views/inativeview.h"
#include "platform/gui/views/ivisualstyle.h"

DEFINE_CLASS(ListViewModel, ListViewModelBase, "ListViewModel");

namespace {

// Wraps an object for a message or a script result; null gives a value with a null object. share()
// matters for callers such as newItem, whose own reference ends with the statement.
Variant objectValue(Object* object) {
  Variant v;
  v.setObject(object ? static_cast<IObject*>(object) : nullptr);
  v.share();
  return v;
}

// The style image of a frame: the image named "<name>.<frame>", else the
// image itself.
IImage* frameImage(const IVisualStyle* style, const char* name, const char* frame) {
  if (!style) return nullptr;
  // For itemSelectIcon and the frame normalOn this asks for itemSelectIcon.normalOn first. A style
  // with a single image thus serves both frames.
  std::string framed = std::string(name) + "." + frame;
  IImage* image = style->getImage(framed.c_str());
  return image ? image : style->getImage(name);
}

}  // namespace

ListViewModel::ListViewModel() {
  // The arrays release their elements, so whatever goes in must bring a reference along; addItem,
  // insertItem and addSorter detach theirs for that.
  items.setOwnsElements(true);
  sorters.setOwnsElements(true);
}

ListViewModel::ListViewModel(const ListViewModel& other)
    : ListViewModelBase(other),
      IItemViewObserver(),
      restoreSelection(other.restoreSelection),
      itemsRemovable(other.itemsRemovable),
      viewDelegate(other.viewDelegate),
      items(other.items),
      sorters(other.sorters),
      sorter(other.sorter),
      rememberedItem(other.rememberedItem),
      columnAlignment(other.columnAlignment) {}

tresult ListViewModel::queryInterface(const UID& iid, void** out) {
  return provideInterface<IItemViewObserver>(this, iid, out) ? kResultOk : ListViewModelBase::queryInterface(iid, out);
}

ListViewItem* ListViewModel::resolveItem(ItemIndex row) const {
  // The cast relies on items holding nothing but ListViewItems; addItem and insertItem accept no
  // other type.
  Object* o = items.at(row.row());
  return o ? static_cast<ListViewItem*>(o) : nullptr;
}

void ListViewModel::signalMessage(const char* id) {
  Message m(id);
  signal(m);
}

// --- IItemModel ---

bool ListViewModel::getItemTitle(std::u16string& out, ItemIndex row) {
  ListViewItem* item = resolveItem(row);
  if (!item) return false;
  out.assign(item->getTitle().data(), static_cast<size_t>(item->getTitle().length()));
  return true;
}

IImage* ListViewModel::getItemIcon(ItemIndex row) {
  ListViewItem* item = resolveItem(row);
  return item ? item->getIcon() : nullptr;
}

IImage* ListViewModel::getItemAuxImage(ItemIndex row) {
  ListViewItem* item = resolveItem(row);
  return item ? item->getAuxImage() : nullptr;
}

bool ListViewModel::queryCell(int32_t code, ItemIndex row, int32_t column) {
  ListViewItem* item = resolveItem(row);
  return item && item->queryCell(code, columnId(column));
}

bool ListViewModel::isItemEnabled(ItemIndex row) {
  ListViewItem* item = resolveItem(row);
  return item && item->isEnabled();
}

bool ListViewModel::openItem(ItemIndex row) {
  ListViewItem* item = resolveItem(row);
  if (!item) return false;
  // Opening is left to the listeners; true says that the item exists, not that anyone opened it.
  Message m("itemOpened", objectValue(item));
  signal(m);
  return true;
}

bool ListViewModel::canRemoveItem(ItemIndex row) {
  ListViewItem* item = resolveItem(row);
  return itemsRemovable && item && item->isEnabled();
}

bool ListViewModel::removeItem(ItemIndex row) {
  ListViewItem* item = resolveItem(row);
  if (!itemsRemovable || !item || !item->isEnabled()) return false;
  // This call may destroy item, which must not be used after it. The signal follows, so that
  // listeners find the row gone already.
  removeItemObject(item);
  signalMessage(Signals::kChanged);
  return true;
}

std::u16string ListViewModel::getItemText(ItemIndex row) {
  ListViewItem* item = resolveItem(row);
  if (!item) return {};
  String text = item->getItemText();
  return std::u16string(text.data(), static_cast<size_t>(text.length()));
}

bool ListViewModel::measureCellContent(Rect& out, ItemIndex row, int32_t column, const Font& font) {
  ListViewItem* item = resolveItem(row);
  if (!item) return false;
  if (columnKind(column) == kTitleColumn) {
    GetGraphicsHelper()->measureText(out, toUtf8(item->getTitle()), font);
    return true;
  }
  return item->measureDetail(out, columnId(column), font);
}

bool ListViewModel::getColumns(IColumnList*& out) {
  // The caller gets a reference of its own and has to release it.
  out = retainOf(columns.get());
  return out != nullptr;
}

bool ListViewModel::getSortColumn(std::string& id, bool& descending) {
  if (!sorter) return false;
  id = sorter->columnId.str();
  descending = sorter->descending;
  return true;
}

IUnknown* ListViewModel::getItemObject(ItemIndex row) {
  ListViewItem* item = resolveItem(row);
  return item ? item->getObject().detach() : nullptr;
}

bool ListViewModel::interpretCommand(const CommandMsg& command) {
  if (command.category != "Edit" || command.name != "Delete") return false;
  // checkOnly asks whether Delete would do something: one enabled item in the selection is enough.
  // Nothing is removed on this path.
  if (command.checkOnly) {
    if (!itemsRemovable) return false;
    ObjectArray selected;
    getSelectedItems(selected);
    for (int32_t i = 0; i < selected.count(); ++i)
      if (static_cast<ListViewItem*>(selected.at(i))->isEnabled()) return true;
    return false;
  }
  return removeSelectedItems();
}

// --- columns ---

CString ListViewModel::columnId(int32_t column) const {
  return columns ? CString(columns->getColumnId(column)) : CString("");
}

int32_t ListViewModel::columnKind(int32_t column) const {
  // Without a column list the first column is the title and the others are details with an empty
  // id.
  if (!columns) return column == 0 ? kTitleColumn : kDetailColumn;
  CString id = columnId(column);
  if (id == "icon") return kIconColumn;
  if (id == "title") return kTitleColumn;
  if (id == "check") return kCheckColumn;
  if (id == "edit") return kEditColumn;
  return kDetailColumn;
}

int32_t ListViewModel::getColumnAlignment(int32_t column) const {
  // The table grows only as alignments are set, so a column beyond its end is normal and reads as
  // left, as does a 0 entry left by the growth.
  if (column < 0 || column >= static_cast<int32_t>(columnAlignment.size())) return kAlignLeft;
  int32_t a = columnAlignment[static_cast<size_t>(column)];
  return a ? a : kAlignLeft;
}

// --- drawing and editing ---

bool ListViewModel::drawCell(ItemIndex row, int32_t column, const DrawInfo& info) {
  ListViewItem* item = resolveItem(row);
  if (!item) return false;
  switch (columnKind(column)) {
    case kIconColumn:
      if (IImage* icon = item->getIcon()) ItemModel::drawIcon(info, icon, item->isEnabled());
      // Called even when there is no icon, so a derived model can draw its extra in an otherwise
      // empty cell.
      drawIconExtra(row, info);
      break;
    case kTitleColumn:
      ItemModel::drawTitle(info, item->getTitle(), item->isEnabled(), 0, kAlignLeft);
      break;
    case kCheckColumn:
      ItemModel::drawCheckBox(info, item->isChecked(), item->isEnabled(), 0);
      break;
    case kEditColumn: {
      const IVisualStyle* style = info.view ? info.view->getVisualStyle() : nullptr;
      uint32_t back = style ? style->getColor("itemSelectBackColor", 0) : 0;
      if ((back >> 24) != 0 && info.graphics) info.graphics->fillRect(info.rect, Brush(back));
      IImage* image = frameImage(style, "itemSelectIcon", item->isChecked() ? "normalOn" : "normal");
      if (image && info.graphics) {
        Rect at{0, 0, image->getWidth(), image->getHeight()};
        // The image keeps its own size: 16 x 16 in a cell of 20 x 20 at (0, 0) lands at (2, 2).
        at.centerIn(info.rect);
        info.graphics->drawImageAt(image, Point{at.left, at.top}, nullptr);
      }
      break;
    }
    default:
      item->drawDetail(info, columnId(column), getColumnAlignment(column));
      break;
  }
  return true;
}

bool ListViewModel::editCell(ItemIndex row, int32_t column, const EditInfo& info, const GuiEvent* event) {
  ListViewItem* item = resolveItem(row);
  switch (columnKind(column)) {
    case kCheckColumn:
      return clickCheckMark(row.row(), event);
    case kEditColumn:
      if (!item) return false;
      item->setChecked(!item->isChecked());
      if (itemView) itemView->invalidateRow(row.row());
      return true;
    default: {
      if (!item) return false;
      // The request is copied because info and event belong to the caller, while a listener may
      // keep the object, for instance for doPopup. The answer is false whether or not a listener
      // acted.
      auto boxed = makeObject<BoxedEditInfo>(info, event);
      Message m("editItemCell", objectValue(item), Variant(columnId(column).str()), objectValue(boxed.get()));
      signal(m);
      return false;
    }
  }
}

bool ListViewModel::clickCheckMark(int32_t row, const GuiEvent* event) {
  ListViewItem* item = resolveItem(ItemIndex(row));
  if (!item || !item->isEnabled()) return false;
  if (!event || event->eventClass != EventClass::kMouse) {
    // A key toggles the one item.
    item->setChecked(!item->isChecked());
    if (itemView) itemView->invalidateRow(row);
    notifyItemChecked(item);
    return true;
  }
  const auto& mouse = static_cast<const MouseEvent&>(*event);
  bool newState = !item->isChecked();
  // Bit 0x20 gives every enabled row the new state; bit 0x10 alone gives it to the pressed row and
  // unchecks the other enabled ones. With rows 0 and 1 checked and an unchecked row 2 pressed, all
  // enabled, 0x20 leaves all three checked, 0x10 just row 2. If both bits are set, 0x20 wins.
  if (mouse.keys & (0x20 | 0x10)) {
    bool all = (mouse.keys & 0x20) != 0;
    bool changed = false;
    for (int32_t r = 0; r < items.count(); ++r) {
      ListViewItem* other = getItem(r);
      if (!other->isEnabled()) continue;
      bool state = all || r == row ? newState : false;
      if (other->isChecked() == state) continue;
      other->setChecked(state);
      if (itemView) itemView->invalidateRow(r);
      changed = true;
    }
    // One message without an item stands for the whole batch, so a listener has to read the states
    // again. Nothing is sent when no row changed.
    if (changed) notifyItemChecked(nullptr);
    if (!all && itemView) itemView->selectRow(row, true);
    return true;
  }
  if (!itemView) return false;
  // The toggle itself happens in the handler's onBegin, so no state is set here. The handler needs
  // the view to track the mouse, hence the test above.
  auto handler = makeObject<ListCheckMarkHandler>(this, row);
  itemView->trackMouse(handler.get(), mouse);
  return true;
}

int32_t ListViewModel::notifyItemChecked(ListViewItem* item) {
  Message m = item ? Message("itemChecked", objectValue(item)) : Message("itemChecked");
  signal(m);
  return 0;
}

// --- the view ---

void ListViewModel::onItemViewEvent(IItemView* view, int32_t event, const char* id, bool descending) {
  switch (event) {
    case kSelectionChanged:
      // The model's own handling runs before listeners hear of the change.
      onSelectionChanged();
      signalMessage("selectionChanged");
      break;
    case kColumnRectsChanged:
      onColumnRectsChanged();
      break;
    case kSortColumnChanged:
      setSortColumn(id ? id : "", descending);
      break;
    case kViewAttached:
      onViewAttached(true);
      if (viewDelegate && view) view->setDelegate(viewDelegate.get());
      if (restoreSelection && rememberedItem && view) {
        // The item was remembered, not its row, as rows may move while no view is attached:
        // selected at row 3 and since sorted to row 0, it is selected at row 0. If it has left the
        // list, the index is negative and nothing is selected. It is forgotten either way.
        int32_t row = getIndex(rememberedItem.get());
        if (row >= 0) view->selectRow(row, true);
        rememberedItem = nullptr;
      }
      break;
    case kViewRemoved:
      onViewAttached(false);
      if (viewDelegate && view) view->setDelegate(viewDelegate.get());
      if (restoreSelection) {
        // Clearing first means that an empty selection forgets an older item. Just the first
        // selected row is kept, and the reference keeps its item alive even when the list drops
        // it.
        rememberedItem = nullptr;
        if (view && view->countSelectedRows() > 0) rememberedItem.assign(getItem(view->getSelectedRow(0)));
      }
      break;
    default:
      break;
  }
}

void ListViewModel::getSelectedItems(ObjectArray& out) const {
  if (!itemView) return;
  for (int32_t i = 0; i < itemView->countSelectedRows(); ++i) {
    ListViewItem* item = getItem(itemView->getSelectedRow(i));
    if (!item) continue;
    // An owning array takes over a reference of its own.
    ObjectReference<ListViewItem> held(item);
    if (out.add(item) && out.ownsElements()) (void)held.detach();
  }
}

ListViewItem* ListViewModel::getFirstSelectedItem() const {
  if (!itemView || itemView->countSelectedRows() == 0) return nullptr;
  return getItem(itemView->getSelectedRow(0));
}

int32_t ListViewModel::getFirstSelectedIndex() const {
  ListViewItem* item = getFirstSelectedItem();
  return item ? getIndex(item) : -1;
}

bool ListViewModel::removeSelectedItems() {
  if (!itemsRemovable) return false;
  // The selection as it is now: removing rows changes what the view's row
  // numbers name.
  ObjectArray selected;
  // Owning keeps the collected items alive while removeItemObject takes away the list's
  // references.
  selected.setOwnsElements(true);
  getSelectedItems(selected);
  for (int32_t i = 0; i < selected.count(); ++i) {
    auto* item = static_cast<ListViewItem*>(selected.at(i));
    if (item->isEnabled()) removeItemObject(item);
  }
  // The view's row numbers named the removed items; kept, they would name
  // their neighbours, and a second Delete would remove those.
  if (itemView) itemView->clearSelection();
  // One signal serves the whole batch, and it comes after clearSelection, so that listeners do not
  // meet stale row numbers. True is returned even if every selected item was disabled.
  signalMessage(Signals::kChanged);
  return true;
}

// --- the list ---

bool ListViewModel::addItem(ObjectReference<ListViewItem> item) {
  // The owning array takes over the reference only when it stores it.
  if (!item || !items.add(item.get())) return false;
  (void)item.detach();
  return true;
}

bool ListViewModel::insertItem(int32_t row, ObjectReference<ListViewItem> item) {
  // With 3 items, row 3 inserts behind the last one; -1 or 4 is out of range and appends too.
  if (row < 0 || row > items.count()) return addItem(std::move(item));
  if (!item || !items.insertAt(row, item.get())) return false;
  (void)item.detach();
  return true;
}

bool ListViewModel::removeItemObject(ListViewItem* item) {
  int32_t row = items.indexOf(item);
  if (row < 0) return false;
  // The owning array hands its reference over.
  ObjectReference<Object> removed = adoptReference(items.removeAt(row));
  return true;
}

void ListViewModel::removeAll() { items.removeAll(); }

void ListViewModel::setViewDelegate(IUnknown* delegate) { viewDelegate.assign(delegate); }

void ListViewModel::addSorter(ObjectReference<ListViewSorter> s) {
  if (s && sorters.add(s.get())) (void)s.detach();
}

void ListViewModel::sortItems() {
  // Sorting runs on plain pointers; items keeps its references meanwhile, so they stay valid.
  std::vector<ListViewItem*> order;
  order.reserve(static_cast<size_t>(items.count()));
  for (int32_t i = 0; i < items.count(); ++i) order.push_back(static_cast<ListViewItem*>(items.at(i)));
  if (sorter) {
    // A sorter without a compare function takes the present order as its ascending one.
    if (sorter->compare) {
      auto compare = sorter->compare;
      std::stable_sort(order.begin(), order.end(),
                       [compare](const ListViewItem* a, const ListViewItem* b) { return compare(*a, *b) < 0; });
    }
    if (sorter->descending) std::reverse(order.begin(), order.end());
  } else {
    // Without a sorter the items' own compare decides, which is the title order for a plain
    // ListViewItem.
    std::stable_sort(order.begin(), order.end(),
                     [](const ListViewItem* a, const ListViewItem* b) { return a->compare(*b) < 0; });
  }
  // Each element moved to its place within the array: a removal leaves the
  // room the insertion then takes, so the storage never grows or moves.
  for (int32_t i = 0; i < static_cast<int32_t>(order.size()); ++i) {
    // Places before i are already final, so the item is found at i or later. To turn C, A, B into
    // A, B, C: A moves from 1 to 0, giving A, C, B; then B moves from 2 to 1, and C is in place.
    int32_t at = items.indexOf(order[static_cast<size_t>(i)]);
    if (at == i) continue;
    ObjectReference<Object> moved = adoptReference(items.removeAt(at));
    if (items.insertAt(i, moved.get())) (void)moved.detach();
  }
}

void ListViewModel::setSorter(ListViewSorter* s) {
  sorter.assign(s);
  // Sorting comes before both signals, so listeners read the new order. A null sorter brings back
  // the order of the items' own compare.
  sortItems();
  signalMessage(Signals::kChanged);
  signalMessage("sortColumnChanged");
}

void ListViewModel::setSortColumn(const CString& id, bool descending) {
  ListViewSorter* found = nullptr;
  for (int32_t i = 0; i < sorters.count() && !found; ++i) {
    auto* s = static_cast<ListViewSorter*>(sorters.at(i));
    if (s->columnId == id) found = s;
  }
  if (!found) return;
  bool inForceDescending = sorter ? sorter->descending : false;
  // Asking again for the sort in force does nothing, which spares a new sort and two signals. The
  // direction is stored before setSorter because sortItems reads it.
  if (found != sorter.get() || inForceDescending != descending) {
    found->descending = descending;
    setSorter(found);
  }
}

// --- scripting ---

bool ListViewModel::getProperty(Variant& value, const CString& name) {
  if (name == "itemCount") {
    value = items.count();
    return true;
  }
  if (name == "columns") {
    value.setObject(getColumnList());
    value.share();
    return true;
  }
  if (name == "itemView") {
    value.setObject(itemView);
    value.share();
    return true;
  }
  return ListViewModelBase::getProperty(value, name);
}

bool ListViewModel::invokeMethod(Variant& result, IMessage& message) {
  const CString& id = message.getID();
  auto itemArg = [&message](int32_t index) { return unknownCast<ListViewItem>(message.getArg(index).asObject()); };
  // An item argument, or a new item titled by the argument.
  auto itemOrNew = [&](int32_t index) -> ObjectReference<ListViewItem> {
    if (ListViewItem* item = itemArg(index)) return ObjectReference<ListViewItem>(item);
    String title;
    message.getArg(index).toString(title);
    return makeObject<ListViewItem>(title);
  };
  if (id == "newItem") {
    String title;
    if (message.getArgCount() > 0) message.getArg(0).toString(title);
    result = objectValue(makeObject<ListViewItem>(title).get());
    return true;
  }
  if (id == "getItem") {
    result = objectValue(getItem(message.getArg(0).asInt()));
    return true;
  }
  // The scripted calls that add, insert or remove items send no signal of their own; a script
  // calls changed once after a series of them.
  if (id == "removeAll") {
    removeAll();
    return true;
  }
  if (id == "addItem") {
    (void)addItem(itemOrNew(0));
    return true;
  }
  if (id == "insertItem") {
    (void)insertItem(message.getArg(0).asInt(), itemOrNew(1));
    return true;
  }
  if (id == "removeItem") {
    ListViewItem* item = itemArg(0);
    // An item object is preferred; a number counts as a row. Other arguments remove nothing and
    // still answer true.
    if (!item && message.getArg(0).isNumeric()) item = getItem(message.getArg(0).asInt());
    if (item) removeItemObject(item);
    return true;
  }
  if (id == "getIndex") {
    ListViewItem* item = itemArg(0);
    result = item ? getIndex(item) : -1;
    return true;
  }
  if (id == "changed") {
    signalMessage(Signals::kChanged);
    return true;
  }
  if (id == "getFocusItem") {
    result = objectValue(itemView ? getItem(itemView->getFocusRow()) : nullptr);
    return true;
  }
  if (id == "getSelectedItems") {
    auto selected = makeObject<ObjectArray>();
    // The script's list owns its elements, so they live on when the model removes them.
    selected->setOwnsElements(true);
    getSelectedItems(*selected);
    result = objectValue(selected.get());
    return true;
  }
  if (id == "setColumnAlignment") {
    CString column;
    message.getArg(0).toCString(column);
    String text;
    message.getArg(1).toString(text);
    int32_t index = columns ? columns->findColumn(column.str()) : -1;
    if (index >= 0) {
      // The table grows in steps of five: index 7 gives (7 / 5 + 1) * 5 = 10 entries, the new ones
      // 0, which reads as left.
      if (static_cast<int32_t>(columnAlignment.size()) <= index)
        columnAlignment.resize(static_cast<size_t>((index / 5 + 1) * 5), 0);
      columnAlignment[static_cast<size_t>(index)] = text.contains(String("right")) ? kAlignRight : kAlignLeft;
    }
    return true;
  }
  if (id == "invalidate") {
    if (itemView) {
      INativeView* view = itemView->getNativeView();
      Rect size;
      view->getSize(size);
      // The rectangle starts at (0, 0) wherever the view sits; just width and height are taken
      // from its size.
      view->invalidate(Rect{0, 0, size.getWidth(), size.getHeight()});
    }
    return true;
  }
  return ListViewModelBase::invokeMethod(result, message);
}
