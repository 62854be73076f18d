#pragma once
// The model behind every flat list: it owns its rows (ListViewItem), draws
// their cells by column kind, keeps the sort order through ListViewSorters,
// tracks check marks (also by dragging across rows), removes items on
// request, keeps the selection across a detach and re-attach of the view,
// and publishes all of it to scripts.
//
// Column kinds, by the id of the column at an index: "icon" 0, "title" 1,
// "check" 2, "edit" 3, any other id 4. Without a column list column 0 is the
// title and every other column kind 4.
//
// Signals to the model's observers: "changed", "sortColumnChanged",
// "selectionChanged", "itemOpened" (item), "itemChecked" (item or nothing),
// "editItemCell" (item, column id, ItemModel::BoxedEditInfo).

#include <vector>

#include "appshell/lists/listviewitem.h"
#include "appshell/lists/listviewmodelbase.h"
#include "appshell/lists/listviewsorter.h"
#include "core/containers/objectarray.h"
#include "core/object/objectreference.h"

class ListViewModel : public ListViewModelBase, public IItemViewObserver {
  DECLARE_CLASS(ListViewModel, ListViewModelBase)

 public:
  enum ColumnKind : int32_t { kIconColumn = 0, kTitleColumn = 1, kCheckColumn = 2, kEditColumn = 3, kDetailColumn = 4 };
  enum Alignment : int32_t { kAlignLeft = 1, kAlignRight = 2 };

  ListViewModel();
  /// Copies the flags, shares the delegate, the sorter in force and the
  /// remembered item, clones the items and sorters (the copy owns its
  /// clones), copies the column alignments.
  ListViewModel(const ListViewModel& other);

  /// IItemViewObserver::iid, then as ItemModel.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // --- own operations ---
  /// The item at row (null for -1 or out of range), lent.
  virtual ListViewItem* resolveItem(ItemIndex row) const;
  /// With items removable: every enabled item of the view's selection (as
  /// it was when the call began) is taken out and released, "changed" is
  /// signalled once; true. Otherwise false.
  virtual bool removeSelectedItems();
  virtual void onSelectionChanged() {}
  virtual void onViewAttached(bool attached) { (void)attached; }
  virtual void onColumnRectsChanged() {}
  /// Sorts by the first sorter of that column id when it is not in force or
  /// its direction differs (nothing for an unknown id).
  virtual void setSortColumn(const CString& columnId, bool descending);
  /// Signals "itemChecked" with the item (null: no argument); 0.
  virtual int32_t notifyItemChecked(ListViewItem* item);

  // --- IItemModel ---
  int32_t getItemCount() override { return items.count(); }
  bool getItemTitle(std::u16string& out, ItemIndex row) override;
  IImage* getItemIcon(ItemIndex row) override;
  IImage* getItemAuxImage(ItemIndex row) override;
  bool queryCell(int32_t code, ItemIndex row, int32_t column) override;
  bool isItemEnabled(ItemIndex row) override;
  /// Signals "itemOpened" with the item; false without one.
  bool openItem(ItemIndex row) override;
  bool canRemoveItem(ItemIndex row) override;
  bool removeItem(ItemIndex row) override;
  bool editCell(ItemIndex row, int32_t column, const EditInfo& info, const GuiEvent* event) override;
  bool drawCell(ItemIndex row, int32_t column, const DrawInfo& info) override;
  std::u16string getItemText(ItemIndex row) override;
  bool measureCellContent(Rect& out, ItemIndex row, int32_t column, const Font& font) override;
  bool getColumns(IColumnList*& out) override;
  bool getSortColumn(std::string& columnId, bool& descending) override;
  IUnknown* getItemObject(ItemIndex row) override;
  /// "Edit"/"Delete": removeSelectedItems; asked only whether it is
  /// available: items removable and an enabled item selected. Others: false.
  bool interpretCommand(const CommandMsg& command) override;

  // IItemViewObserver
  void onItemViewEvent(IItemView* view, int32_t event, const char* columnId, bool descending) override;

  // --- the list ---
  int32_t columnKind(int32_t column) const;
  /// The id of the column at index ("" without a column list).
  CString columnId(int32_t column) const;
  /// Appends item (the model holds it); false for null or when the list
  /// cannot grow.
  bool addItem(ObjectReference<ListViewItem> item);
  /// Inserts at row, or appends when row is not in 0..count; as addItem.
  bool insertItem(int32_t row, ObjectReference<ListViewItem> item);
  /// Takes item out and releases it; false when it is not in the list.
  bool removeItemObject(ListViewItem* item);
  void removeAll();
  int32_t getIndex(const ListViewItem* item) const { return items.indexOf(item); }
  ListViewItem* getItem(int32_t row) const { return resolveItem(ItemIndex(row)); }
  /// Appends the selected items of the attached view in selection order
  /// (held by out when out owns its elements).
  void getSelectedItems(ObjectArray& out) const;
  ListViewItem* getFirstSelectedItem() const;
  /// Its row, or -1 (also without a view).
  int32_t getFirstSelectedIndex() const;
  /// Replaces the sorter in force (held; null sorts by title) and sorts.
  void setSorter(ListViewSorter* sorter);
  /// Adds a sorter for a column (held).
  void addSorter(ObjectReference<ListViewSorter> sorter);
  void setRestoreSelection(bool state) { restoreSelection = state; }
  void setItemsRemovable(bool state) { itemsRemovable = state; }
  /// Handed to every view that attaches (held; null clears it).
  void setViewDelegate(IUnknown* delegate);
  /// The alignment of a column (1 left, 2 right); 1 when none is stored.
  int32_t getColumnAlignment(int32_t column) const;
  /// Signals a message without arguments.
  void signalMessage(const char* id);

  // --- scripting ---
  bool getProperty(Variant& value, const CString& name) override;
  bool invokeMethod(Variant& result, IMessage& message) override;

 protected:
  /// Applies a check-mark click on row (see editCell).
  bool clickCheckMark(int32_t row, const GuiEvent* event);
  /// Sorts items by the sorter in force (or the titles).
  void sortItems();

  bool restoreSelection = false;
  bool itemsRemovable = false;
  ObjectReference<IUnknown> viewDelegate;
  ObjectArray items;    // owns its elements
  ObjectArray sorters;  // owns its elements
  ObjectReference<ListViewSorter> sorter;
  ObjectReference<ListViewItem> rememberedItem;
  std::vector<int32_t> columnAlignment;

  friend class ListCheckMarkHandler;
};
