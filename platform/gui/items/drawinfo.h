#pragma once
// What an item view hands to the model that draws one cell: the view, the
// port, the cell rectangle, the cell style and the row state.

#include <cstdint>

#include "platform/gui/graphics/brush.h"
#include "platform/gui/graphics/font.h"
#include "platform/guivalues/rect.h"

class IGraphics;
class INativeView;

struct CellStyle {
  Font font;
  Brush textBrush;
  Brush backBrush;  ///< the row's background
  int32_t iconOptions = 0;
};

struct DrawInfo {
  enum State : int32_t { kSelected = 1 };

  INativeView* view = nullptr;    ///< the item view's native view, lent
  IGraphics* graphics = nullptr;  ///< lent
  Rect rect;
  CellStyle style;
  int32_t state = 0;
};

/// What an item view hands to the model that edits one cell.
struct EditInfo {
  INativeView* view = nullptr;  ///< lent
  Rect rect;
  int32_t extra = 0;  ///< the view's, copied as it is
};
