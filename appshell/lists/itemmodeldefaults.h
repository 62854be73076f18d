#pragma once
// The GUI library's item-model interface with the framework's neutral
// answers, for a class that is an item model besides what it is otherwise
// (ItemModel itself, a component that lists its children). The counting
// and the interface query are the deriving class's.
//
// Defaults: attachView stores the view; detachView clears it only when it is
// the attached one; counts 0; titles, icons, texts and objects none; every
// item enabled; every other query and operation false.

#include "platform/gui/items/iitemmodel.h"
#include "platform/gui/items/iitemview.h"

class ItemModelDefaults : public IItemModel {
 public:
  ItemModelDefaults() = default;
  /// The copy shows in the same item view (not counted).
  ItemModelDefaults(const ItemModelDefaults& other) : IItemModel(), itemView(other.itemView) {}
  ItemModelDefaults& operator=(const ItemModelDefaults&) = delete;

  void attachView(IItemView* view) override { itemView = view; }
  void detachView(IItemView* view) override;
  int32_t getItemCount() override { return 0; }
  bool getItemTitle(std::u16string& out, ItemIndex row) override { return (void)out, (void)row, false; }
  IImage* getItemIcon(ItemIndex) override { return nullptr; }
  IImage* getItemAuxImage(ItemIndex) override { return nullptr; }
  bool queryCell(int32_t, ItemIndex, int32_t) override { return false; }
  bool isItemEnabled(ItemIndex) override { return true; }
  bool openItem(ItemIndex) override { return false; }
  bool canRemoveItem(ItemIndex) override { return false; }
  bool removeItem(ItemIndex) override { return false; }
  bool editCell(ItemIndex, int32_t, const EditInfo&, const GuiEvent*) override { return false; }
  bool drawCell(ItemIndex, int32_t, const DrawInfo&) override { return false; }
  bool drawIconExtra(ItemIndex, const DrawInfo&) override { return false; }
  std::u16string getItemText(ItemIndex) override { return {}; }
  bool measureCellContent(Rect&, ItemIndex, int32_t, const Font&) override { return false; }
  /// out := null; false.
  bool getColumns(IColumnList*& out) override;
  bool getSortColumn(std::string&, bool&) override { return false; }
  IUnknown* getItemObject(ItemIndex) override { return nullptr; }

  /// The attached item view, lent; null when none.
  IItemView* getItemView() const { return itemView; }

 protected:
  ~ItemModelDefaults() = default;
  IItemView* itemView = nullptr;
};
