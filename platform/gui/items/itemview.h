#pragma once
// The item view of the headless GUI library: a list of rows of equal height
// whose cells its model draws; it keeps the selection and the focus row and
// tells its model (through IItemViewObserver) when it attaches, goes, or the
// selection changes.
//
// Counting: like every hosted view, the item view lives as long as its native
// view; whoever creates it holds the native view's one reference.

#include <atomic>
#include <vector>

#include "platform/gui/items/iitemmodel.h"
#include "platform/gui/items/iitemview.h"
#include "platform/gui/views/iusercontrol.h"

class NativeView;

class ItemView final : public IItemView, public IUserControl {
 public:
  /// A new item view on a new native view of size; null when either cannot
  /// be made. The caller holds the native view's reference.
  static ItemView* create(const Rect& size, int32_t rowHeight = 20);

  // IUnknown: IItemView and IUserControl.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return ++count_; }
  int32_t release() override;

  // IItemView
  INativeView* getNativeView() const override;
  int32_t countSelectedRows() const override { return static_cast<int32_t>(selection_.size()); }
  int32_t getSelectedRow(int32_t index) const override;
  int32_t getFocusRow() const override { return focusRow_; }
  int32_t getRowAt(Point p) const override;
  void getRowRect(int32_t row, Rect& out) const override;
  void invalidateRow(int32_t row) override;
  void selectRow(int32_t row, bool exclusive) override;
  void setDelegate(IUnknown* delegate) override;
  void trackMouse(IMouseHandler* handler, const MouseEvent& event) override;

  // IUserControl: draws the rows; presses reach the cells through editCell.
  bool handleEvent(GuiEvent& event) override;
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent&) override { return nullptr; }
  IUnknown* getController() override { return model_; }

  /// Shows model (retained; null: none). The old model is told the view
  /// goes and detached; the new one attached and told.
  void setModel(IItemModel* model);
  IItemModel* getModel() const { return model_; }
  void clearSelection() override;
  IUnknown* getDelegate() const { return delegate_; }
  /// Asks the model to edit a cell as a click or key (event) would.
  bool editCell(int32_t row, int32_t column, const GuiEvent* event);
  /// The rows invalidated one by one, in order (tests).
  const std::vector<int32_t>& getInvalidatedRows() const { return invalidatedRows_; }
  void forgetInvalidatedRows() { invalidatedRows_.clear(); }

 private:
  ItemView(NativeView* view, int32_t rowHeight);
  ~ItemView();
  ItemView(const ItemView&) = delete;
  ItemView& operator=(const ItemView&) = delete;

  void notify(int32_t event);
  /// The cell rectangle of row and column (view coordinates).
  Rect cellRect(int32_t row, int32_t column) const;
  void draw(IGraphics* graphics);

  std::atomic<int32_t> count_{1};
  NativeView* view_;  // lent: the native view holds this object
  int32_t rowHeight_;
  IItemModel* model_ = nullptr;
  IUnknown* delegate_ = nullptr;
  std::vector<int32_t> selection_;
  int32_t focusRow_ = -1;
  std::vector<int32_t> invalidatedRows_;
};
