#pragma once
// The GUI library's item view (a list): rows of cells drawn by its model,
// a selection in the order the rows were selected, a focus row.

#include <cstdint>

#include "platform/guivalues/mouseevent.h"
#include "platform/guivalues/point.h"
#include "platform/guivalues/rect.h"
#include "platform/text/iunknown.h"

class IMouseHandler;
class INativeView;

class IItemView : public IUnknown {
 public:
  static constexpr UID iid{0x9D17F3A2, 0x4E85, 0x4B6C, 0xB3, 0x09, 0x71, 0xAC, 0x2E, 0x58, 0xD0, 0x34};

  /// The view's native view, lent.
  virtual INativeView* getNativeView() const = 0;
  virtual int32_t countSelectedRows() const = 0;
  /// The index-th selected row in selection order, or -1.
  virtual int32_t getSelectedRow(int32_t index) const = 0;
  /// The focus row, or -1.
  virtual int32_t getFocusRow() const = 0;
  /// The row at p (view coordinates), which may lie outside the list (the
  /// caller clamps it); -1 above the first row.
  virtual int32_t getRowAt(Point p) const = 0;
  virtual void getRowRect(int32_t row, Rect& out) const = 0;
  virtual void invalidateRow(int32_t row) = 0;
  /// Selects row; exclusive clears the rest of the selection first. Rows
  /// outside the list are ignored.
  virtual void selectRow(int32_t row, bool exclusive) = 0;
  /// Selects nothing (observers hear of it when something was selected).
  virtual void clearSelection() = 0;
  /// The delegate of the view (retained; null clears it).
  virtual void setDelegate(IUnknown* delegate) = 0;
  /// Hands the pointer's moves until the release to handler (retained) and
  /// calls its begin with event.
  virtual void trackMouse(IMouseHandler* handler, const MouseEvent& event) = 0;

 protected:
  ~IItemView() = default;
};

/// What an item view tells the model that shows in it (the model answers
/// this interface to hear it).
class IItemViewObserver : public IUnknown {
 public:
  static constexpr UID iid{0x3F68B0C1, 0x92D7, 0x4E03, 0x86, 0x5A, 0x0E, 0xC4, 0x7B, 0x21, 0x9F, 0x58};

  enum Event : int32_t {
    kViewAttached = 1,
    kViewRemoved = 2,
    kSelectionChanged = 3,
    kColumnRectsChanged = 4,
    kSortColumnChanged = 5,  ///< columnId and descending are set
  };
  virtual void onItemViewEvent(IItemView* view, int32_t event, const char* columnId, bool descending) = 0;

 protected:
  ~IItemViewObserver() = default;
};
