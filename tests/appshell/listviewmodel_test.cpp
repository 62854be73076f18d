// The list model: sorting, column alignment, scripting, removing items,
// check marks (clicks and drags), the selection across a view's detach and
// re-attach, and clones.

#include "appshell/lists/listviewmodel.h"

#include <gtest/gtest.h>

#include "params/components/commandmsg.h"
#include "tests/appshell/listtesting.h"
#include "tests/appshell/viewtesting.h"

namespace {

// Negative, zero or positive like other comparisons. Lengths are not negative, so the subtraction
// can't overflow.
int32_t byLength(const ListViewItem& a, const ListViewItem& b) { return a.getTitle().length() - b.getTitle().length(); }

std::string order(ListViewModel& model) {
  std::string s;
  for (int32_t i = 0; i < model.getItemCount(); ++i) s += (i ? "," : "") + titleAt(model, i);
  return s;
}

// Calls a method by name, as a script does. The message carries two arguments even when the caller
// gives fewer; the rest are empty variants.
Variant call(ListViewModel& model, const char* method, const Variant& a0 = Variant(), const Variant& a1 = Variant()) {
  Message m(method, a0, a1);
  Variant result;
  EXPECT_TRUE(model.invokeMethod(result, m)) << method;
  result.share();
  return result;
}

// With checkOnly set the model only says whether the command could run now; without it the command
// is carried out.
CommandMsg command(const char* category, const char* name, bool checkOnly) {
  CommandMsg c;
  c.category = category;
  c.name = name;
  c.checkOnly = checkOnly;
  return c;
}

// Owns the reference that new gives and releases it at the end. Tests declare it before their
// views and recorders, which are therefore destroyed first, while the model still exists.
struct Model {
  ListViewModel* model = new ListViewModel;
  ~Model() { model->release(); }
  ListViewModel* operator->() const { return model; }
  ListViewModel& operator*() const { return *model; }
};

}  // namespace

TEST(ListViewModel, Sorting) {
  Model m;
  fill(*m, {"ccc", "a", "bb", "dddd"});
  MessageRecorder heard(*m.model);
  auto* noCompare = new ListViewSorter("title", String("Title"), nullptr, true);
  m->setSorter(noCompare);  // no comparison, descending: the present order reversed
  EXPECT_EQ(order(*m), "dddd,bb,a,ccc");
  EXPECT_EQ(heard.ids, (std::vector<std::string>{"changed", "sortColumnChanged"}));
  // The model goes on using this sorter until the next setSorter, so it can't rely on the
  // reference given up here.
  noCompare->release();

  m->setSorter(nullptr);  // the titles' order
  EXPECT_EQ(order(*m), "a,bb,ccc,dddd");

  // Adding a sorter only makes it known under its id; the order changes when setSortColumn names
  // it. Descending by length then gives 4, 3, 2, 1.
  m->addSorter(makeObject<ListViewSorter>("size", String("Size"), &byLength));
  m->setSortColumn("size", true);
  EXPECT_EQ(order(*m), "dddd,ccc,bb,a");
  std::string column;
  bool descending = false;
  ASSERT_TRUE(m->getSortColumn(column, descending));
  EXPECT_EQ(column, "size");
  EXPECT_TRUE(descending);
  heard.ids.clear();
  m->setSortColumn("size", true);  // already in force: nothing
  // An id without a sorter leaves the order as it is and signals nothing.
  m->setSortColumn("nothing", false);
  EXPECT_TRUE(heard.ids.empty());
}

TEST(ListViewModel, ScriptMethods) {
  Model m;
  IColumnList* columns = m->getColumnList();
  columns->addColumn("title", "Title", 100);
  columns->addColumn("size", "Size", 50);
  struct Row {
    const char* text;
    int32_t alignment;
  } rows[] = {{"Right", 1}, {"align-right", 2}, {"left", 1}, {"right", 2}};
  // Right alignment (2) needs "right" in lower case somewhere in the text; other text gives 1.
  // "Right" therefore stays at 1, and "left" sets the column back after "align-right".
  for (const Row& r : rows) {
    call(*m, "setColumnAlignment", Variant("size"), Variant(r.text));
    EXPECT_EQ(m->getColumnAlignment(1), r.alignment) << r.text;
  }
  call(*m, "setColumnAlignment", Variant("none"), Variant("right"));  // no such column: nothing stored
  // There are two columns, so index 2 is past the end and answers with the default of 1.
  EXPECT_EQ(m->getColumnAlignment(2), 1);

  call(*m, "addItem", Variant("one"));
  call(*m, "addItem", Variant("two"));
  Variant item = call(*m, "newItem", Variant("zero"));
  call(*m, "insertItem", Variant(0), item);
  EXPECT_EQ(order(*m), "zero,one,two");
  // A fractional index is cut, not rounded: 1.9 names row 1.
  Variant second = call(*m, "getItem", Variant(1.9));
  EXPECT_EQ(unknownCast<ListViewItem>(second.asObject()), m->getItem(1));
  EXPECT_EQ(call(*m, "getIndex", second).asInt(), 1);
  Variant count;
  ASSERT_TRUE(m->getProperty(count, "itemCount"));
  EXPECT_EQ(count.asInt(), 3);
  call(*m, "removeItem", Variant(0));
  // removeItem takes an index or the item itself. The first removal moved "one" to row 0, but it
  // is found by identity, so only "two" remains.
  call(*m, "removeItem", second);
  EXPECT_EQ(order(*m), "two");
  call(*m, "removeAll");
  EXPECT_EQ(m->getItemCount(), 0);
}

// Deleting needs removable items and at least one enabled item in the selection. The check-only
// form is asked before and after each change, and it has to agree with what the real command does.
TEST(ListViewModel, DeleteCommand) {
  Model m;
  fill(*m, {"a", "b", "c", "d"});
  HeldItemView view;
  view->setModel(m.model);
  view->selectRow(1, true);
  // False adds the row to the selection, so rows 1 and 3, "b" and "d", are now both selected.
  view->selectRow(3, false);
  // Not removable: the command is neither offered nor run.
  EXPECT_FALSE(m->interpretCommand(command("Edit", "Delete", true)));
  EXPECT_FALSE(m->interpretCommand(command("Edit", "Delete", false)));
  EXPECT_EQ(m->getItemCount(), 4);

  m->setItemsRemovable(true);
  EXPECT_TRUE(m->interpretCommand(command("Edit", "Delete", true)));  // offered: an enabled item is selected
  EXPECT_EQ(m->getItemCount(), 4);                                    // asking removes nothing
  // Command names are matched by case.
  EXPECT_FALSE(m->interpretCommand(command("Edit", "delete", true)));
  MessageRecorder heard(*m.model);
  EXPECT_TRUE(m->interpretCommand(command("Edit", "Delete", false)));
  // Both selected rows went, though removing the first moved the second.
  EXPECT_EQ(order(*m), "a,c");
  // One signal covers the whole deletion, not one for each row.
  EXPECT_EQ(heard.count("changed"), 1);
  // The removed rows are no longer selected: their numbers now name "c".
  EXPECT_EQ(view->countSelectedRows(), 0);
  EXPECT_FALSE(m->interpretCommand(command("Edit", "Delete", true)));  // nothing to offer
  (void)m->interpretCommand(command("Edit", "Delete", false));
  EXPECT_EQ(order(*m), "a,c");

  m->getItem(0)->setEnabled(false);
  view->selectRow(0, true);
  EXPECT_FALSE(m->interpretCommand(command("Edit", "Delete", true)));  // only a disabled item selected
  view->setModel(nullptr);
}

// Rows are 20 high, so y = 5 * 20 + 3 lies in row 5. The steps build on each other: each expected
// string starts from the marks that the step before left behind.
TEST(ListViewModel, CheckMarks) {
  Model m;
  fill(*m, {"r0", "r1", "r2", "r3", "r4", "r5", "r6"});
  m->getColumnList()->addColumn("check", "", 20);
  HeldItemView view;
  view->setModel(m.model);
  MessageRecorder heard(*m.model);
  auto checked = [&] {
    std::string s;
    for (int32_t i = 0; i < m->getItemCount(); ++i) s += m->getItem(i)->isChecked() ? '1' : '0';
    return s;
  };

  // A drag from row 5 up to row 2 sets rows 2 to 5.
  MouseEvent press(MouseEvent::kPressed, Point{5, 5 * 20 + 3}, 1);
  EXPECT_TRUE(view->editCell(5, 0, &press));
  auto* native = NativeView::from(view->getNativeView());
  // The press has already marked row 5 and put a handler on the native view; the moves that follow
  // reach the model through it.
  ASSERT_NE(native->getMouseHandler(), nullptr);
  EXPECT_EQ(native->getMouseHandler()->getFlags(), IMouseHandler::kCheckMarks);
  native->mouseMove(MouseEvent(MouseEvent::kMoved, Point{5, 3 * 20 + 3}, 1));
  // The pointer never stops on row 4, yet it is marked too, because a drag fills the range from
  // the pressed row to the current one.
  native->mouseMove(MouseEvent(MouseEvent::kMoved, Point{5, 2 * 20 + 3}, 1));
  native->mouseUp(MouseEvent(MouseEvent::kReleased, Point{5, 2 * 20 + 3}, 0));
  EXPECT_EQ(checked(), "0011110");
  EXPECT_EQ(heard.count("itemChecked"), 4);  // each row once, as it changed

  // Modifier 0x20: every enabled item takes the clicked item's new state.
  m->getItem(6)->setEnabled(false);
  MouseEvent all(MouseEvent::kPressed, Point{5, 3}, 1 | 0x20);
  view->editCell(0, 0, &all);
  // Row 0 was clear, so its new state is set and the other enabled rows follow. Row 6 is disabled
  // and stays clear.
  EXPECT_EQ(checked(), "1111110");
  // Modifier 0x10: only the clicked row, which is then selected.
  MouseEvent only(MouseEvent::kPressed, Point{5, 3}, 1 | 0x10);
  view->editCell(3, 0, &only);
  // Row 3 was set, so the click clears it, and the marks on the other rows go as well.
  EXPECT_EQ(checked(), "0000000");
  EXPECT_EQ(view->getSelectedRow(0), 3);
  // A key toggles one item; a disabled item takes no click.
  view->editCell(2, 0, nullptr);
  // A null event stands for the key press, which leaves the other rows alone.
  EXPECT_EQ(checked(), "0010000");
  writeViewPngForReview(view->getNativeView(), "listviewmodel-checkmarks");
  EXPECT_FALSE(view->editCell(6, 0, nullptr));
  view->setModel(nullptr);
}

// The model carries the selection from one view to another. Of the selected rows 3 and 7 only row
// 3 comes back. If its item was removed in the meantime nothing is selected, although another item
// now has that number.
TEST(ListViewModel, SelectionIsKeptAcrossDetachAndReattach) {
  for (bool removeMeanwhile : {false, true}) {
    Model m;
    fill(*m, {"0", "1", "2", "3", "4", "5", "6", "7"});
    m->setRestoreSelection(true);
    HeldItemView view;
    view->setModel(m.model);
    view->selectRow(3, true);
    view->selectRow(7, false);
    view->setModel(nullptr);
    if (removeMeanwhile) m->removeItemObject(m->getItem(3));
    HeldItemView again;
    again->setModel(m.model);
    if (removeMeanwhile) {
      EXPECT_EQ(again->countSelectedRows(), 0);
    } else {
      ASSERT_EQ(again->countSelectedRows(), 1);
      EXPECT_EQ(again->getSelectedRow(0), 3);
    }
    again->setModel(nullptr);
  }
}

// The column id decides what is drawn: "title" and "check" have their own form, and another id is
// looked up in the item's details. A detail that is absent draws nothing, but drawCell still
// returns true; false means that there was no item.
TEST(ListViewModel, CellsDrawByColumnKind) {
  Model m;
  fill(*m, {"Alpha"});
  m->getItem(0)->getDetails().setAttribute("size", Variant("12 kB"), 0);
  IColumnList* columns = m->getColumnList();
  for (const char* id : {"title", "check", "size", "missing"}) columns->addColumn(id, id, 60);
  CellRecording rec;
  DrawInfo info;
  info.graphics = rec.graphics;
  info.rect = Rect{0, 0, 60, 20};
  info.style.font = UserControl::getDefaultFont();
  for (int32_t column = 0; column < 4; ++column) EXPECT_TRUE(m->drawCell(ItemIndex(0), column, info));
  EXPECT_FALSE(m->drawCell(ItemIndex(1), 0, info));  // no item: nothing drawn
  EXPECT_FALSE(m->drawCell(ItemIndex(1, 0), 0, info));
  std::vector<std::string> calls = rec.calls();
  ASSERT_EQ(calls.size(), 4u);  // title; check box fill and frame; detail; nothing for "missing"
  EXPECT_EQ(calls[0].rfind("drawText 0 0 60 20 \"Alpha\"", 0), 0u) << calls[0];
  // The box is centred in the 60 x 20 cell: 30 - 7 = 23 across and 10 - 7 = 3 down, 14 on each
  // side.
  EXPECT_EQ(calls[1].rfind("fillRect 23 3 37 17", 0), 0u) << calls[1];
  EXPECT_EQ(calls[3].rfind("drawText 0 0 60 20 \"12 kB\"", 0), 0u) << calls[3];
}

TEST(ListViewModel, ACloneOwnsCopiesOfItsItems) {
  Model m;
  fill(*m, {"a", "b"});
  // clone returns a reference that the test owns and releases at the end. Its items are separate
  // objects, so removing one from the clone can't reach the original list.
  auto* clone = static_cast<ListViewModel*>(m->clone());
  ASSERT_EQ(clone->getItemCount(), 2);
  EXPECT_NE(clone->getItem(0), m->getItem(0));
  clone->removeItemObject(clone->getItem(0));
  EXPECT_EQ(order(*m), "a,b");
  clone->release();
}
