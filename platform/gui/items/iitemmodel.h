#pragma once
// The GUI library's item model: what an item view asks of the data it shows.
// Texts are UTF-16; objects answered are retained for the caller unless an
// operation says it lends them.

#include <cstdint>
#include <string>

#include "platform/gui/graphics/font.h"
#include "platform/gui/items/drawinfo.h"
#include "platform/gui/items/itemindex.h"
#include "platform/guivalues/guievent.h"
#include "platform/text/iunknown.h"

class IColumnList;
class IImage;
class IItemView;

class IItemModel : public IUnknown {
 public:
  static constexpr UID iid{0x5A8661F7, 0xCC02, 0x4432, 0xBB, 0xCD, 0x98, 0xF9, 0x92, 0x9D, 0x9C, 0xFA};

  /// The view that shows the model now (lent: not retained).
  virtual void attachView(IItemView* view) = 0;
  /// Forgets view when it is the attached one.
  virtual void detachView(IItemView* view) = 0;
  virtual int32_t getItemCount() = 0;
  virtual bool getItemTitle(std::u16string& out, ItemIndex row) = 0;
  /// Lent.
  virtual IImage* getItemIcon(ItemIndex row) = 0;
  /// Lent.
  virtual IImage* getItemAuxImage(ItemIndex row) = 0;
  virtual bool queryCell(int32_t code, ItemIndex row, int32_t column) = 0;
  virtual bool isItemEnabled(ItemIndex row) = 0;
  virtual bool openItem(ItemIndex row) = 0;
  virtual bool canRemoveItem(ItemIndex row) = 0;
  virtual bool removeItem(ItemIndex row) = 0;
  /// event (lent, may be null) started the edit: a MouseEvent for class 2.
  virtual bool editCell(ItemIndex row, int32_t column, const EditInfo& info, const GuiEvent* event) = 0;
  virtual bool drawCell(ItemIndex row, int32_t column, const DrawInfo& info) = 0;
  /// Called after an icon cell is drawn.
  virtual bool drawIconExtra(ItemIndex row, const DrawInfo& info) = 0;
  virtual std::u16string getItemText(ItemIndex row) = 0;
  virtual bool measureCellContent(Rect& out, ItemIndex row, int32_t column, const Font& font) = 0;
  /// out gets the column list (retained), or null and false.
  virtual bool getColumns(IColumnList*& out) = 0;
  /// The column the items are sorted by (id UTF-8) and the direction.
  virtual bool getSortColumn(std::string& columnId, bool& descending) = 0;
  /// The object behind the row (retained) or null.
  virtual IUnknown* getItemObject(ItemIndex row) = 0;

 protected:
  ~IItemModel() = default;
};
