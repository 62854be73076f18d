/*
 * Shows a model's items as rows of equal height and keeps which rows are selected and which has
 * the focus. Draw events reach handleEvent, which has the model paint cell by cell; edits go to
 * the model with the same cell rectangle. Attaching, detaching and selection changes go back to
 * the model through notify. The native view owns this object, so view_ is a plain lent pointer.
 */
#include "platform/gui/items/itemview.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/gui/items/icolumnlist.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/imousehandler.h"
#include "platform/gui/views/nativeview.h"

ItemView* ItemView::create(const Rect& size, int32_t rowHeight) {
  auto* view = new (std::nothrow) NativeView;
  if (!view) return nullptr;
  // A height of zero or less becomes 20, so getRowAt never divides by zero.
  auto* items = new (std::nothrow) ItemView(view, rowHeight > 0 ? rowHeight : 20);
  if (!items) {
    view->release();
    return nullptr;
  }
  view->setUserControl(items);
  // Must follow setUserControl: the count starts at 1, and dropping that reference earlier would
  // delete the object.
  items->release();  // the native view holds it now
  view->setSize(size);
  return items;
}

ItemView::ItemView(NativeView* view, int32_t rowHeight) : view_(view), rowHeight_(rowHeight) {}

ItemView::~ItemView() {
  // Going through setModel lets the model drop its lent pointer to this view before the view is
  // gone.
  setModel(nullptr);
  releaseAndClear(delegate_);
}

tresult ItemView::queryInterface(const UID& iid, void** out) {
  return provideInterface<IItemView>(this, iid, out, IUnknown::iid) || provideInterface<IUserControl>(this, iid, out)
             ? kResultOk
             : noInterface(out);
}

int32_t ItemView::release() {
  int32_t n = --count_;
  if (n == 0) delete this;
  return n;
}

INativeView* ItemView::getNativeView() const { return view_; }

int32_t ItemView::getSelectedRow(int32_t index) const {
  if (index < 0 || index >= countSelectedRows()) return -1;
  return selection_[static_cast<size_t>(index)];
}

int32_t ItemView::getRowAt(Point p) const {
  // Tested before dividing because division rounds towards zero: with height 20, y = -5 would give
  // row 0. y = 45 gives row 2, whether or not the model has that many rows.
  if (p.y < 0) return -1;
  return p.y / rowHeight_;
}

void ItemView::getRowRect(int32_t row, Rect& out) const {
  Rect size;
  view_->getSize(size);
  // Multiplied in 64 bits so that a large row cannot overflow; the clamp then leaves room to add
  // the row height.
  int64_t top = static_cast<int64_t>(row) * rowHeight_;
  top = std::clamp<int64_t>(top, INT32_MIN / 2, INT32_MAX / 2);
  out = Rect{0, static_cast<int32_t>(top), size.getWidth(), static_cast<int32_t>(top) + rowHeight_};
}

void ItemView::invalidateRow(int32_t row) {
  invalidatedRows_.push_back(row);
  Rect r;
  getRowRect(row, r);
  view_->invalidate(r);
}

void ItemView::selectRow(int32_t row, bool exclusive) {
  int32_t count = model_ ? model_->getItemCount() : 0;
  if (row < 0 || row >= count) return;
  if (exclusive) selection_.clear();
  // A row already selected keeps its place: with 3, 1 selected, adding 3 again leaves 3, 1 but
  // moves the focus to 3 and still notifies.
  if (std::find(selection_.begin(), selection_.end(), row) == selection_.end()) selection_.push_back(row);
  focusRow_ = row;
  notify(IItemViewObserver::kSelectionChanged);
}

void ItemView::clearSelection() {
  if (selection_.empty()) return;
  selection_.clear();
  notify(IItemViewObserver::kSelectionChanged);
}

void ItemView::setDelegate(IUnknown* delegate) {
  // Retained before the old one is released, so setting the same delegate again cannot destroy it.
  if (delegate) delegate->retain();
  IUnknown* old = std::exchange(delegate_, delegate);
  if (old) old->release();
}

void ItemView::trackMouse(IMouseHandler* handler, const MouseEvent& event) { view_->trackMouse(handler, event); }

void ItemView::setModel(IItemModel* model) {
  if (model == model_) return;
  if (model_) {
    // Sent while model_ is still set, since notify speaks to model_; it is cleared before
    // detachView, so calls back into the view find no model.
    notify(IItemViewObserver::kViewRemoved);
    IItemModel* old = std::exchange(model_, nullptr);
    old->detachView(this);
    old->release();
  }
  // Row numbers mean nothing in another model, so they are dropped, without a kSelectionChanged.
  selection_.clear();
  focusRow_ = -1;
  if (model) {
    model->retain();
    model_ = model;
    model_->attachView(this);
    notify(IItemViewObserver::kViewAttached);
  }
}

void ItemView::notify(int32_t event) {
  if (!model_) return;
  if (IItemViewObserver* observer = queryInterfaceOf<IItemViewObserver>(model_)) {
    observer->onItemViewEvent(this, event, "", false);
    observer->release();
  }
}

Rect ItemView::cellRect(int32_t row, int32_t column) const {
  Rect r;
  getRowRect(row, r);
  IColumnList* columns = nullptr;
  if (model_ && model_->getColumns(columns) && columns) {
    int32_t left = 0;
    // Widths 50, 80 and 30 put column 2 at 130 to 160. Without a column list the cell is the whole
    // row.
    for (int32_t i = 0; i < column && i < columns->countColumns(); ++i) left += columns->getColumnWidth(i);
    r.left = left;
    r.right = left + columns->getColumnWidth(column);
    columns->release();
  }
  return r;
}

bool ItemView::editCell(int32_t row, int32_t column, const GuiEvent* event) {
  if (!model_) return false;
  EditInfo info;
  info.view = view_;
  info.rect = cellRect(row, column);
  return model_->editCell(ItemIndex(row), column, info, event);
}

void ItemView::draw(IGraphics* graphics) {
  if (!model_ || !graphics) return;
  IVisualStyle* style = view_->getVisualStyle();
  CellStyle cellStyle;
  cellStyle.font = style->getFont("textfont", Font{});
  cellStyle.textBrush = Brush(style->getColor("textcolor", 0xFF000000u));
  uint32_t back = style->getColor("backcolor", 0xFFFFFFFFu);
  uint32_t selectedBack = style->getColor("selectcolor", 0xFFF8E4D8u);
  int32_t columnCount = 1;
  IColumnList* columns = nullptr;
  if (model_->getColumns(columns) && columns) {
    columnCount = columns->countColumns();
    // getColumns hands out a retained list, so it is released once counted; cellRect fetches its
    // own.
    columns->release();
  }
  int32_t rows = model_->getItemCount();
  for (int32_t row = 0; row < rows; ++row) {
    bool selected = std::find(selection_.begin(), selection_.end(), row) != selection_.end();
    Rect rowRect;
    getRowRect(row, rowRect);
    cellStyle.backBrush = Brush(selected ? selectedBack : back);
    // The background goes first, across the full row, so the cells are drawn over it.
    graphics->fillRect(rowRect, cellStyle.backBrush);
    for (int32_t column = 0; column < columnCount; ++column) {
      DrawInfo info;
      info.view = view_;
      info.graphics = graphics;
      info.rect = cellRect(row, column);
      info.style = cellStyle;
      info.state = selected ? DrawInfo::kSelected : 0;
      model_->drawCell(ItemIndex(row), column, info);
    }
  }
}

bool ItemView::handleEvent(GuiEvent& event) {
  // The class and type must both match before the cast, which checks nothing itself.
  if (event.eventClass == EventClass::kView && event.eventType == ViewEvent::kDraw) {
    draw(static_cast<DrawEvent&>(event).graphics);
    return true;
  }
  return view_->handleBaseEvent(event);
}
