// The key command editor's view: the edit's commands under their
// categories with their keys; a click selects a command, the next key typed
// is assigned to it in the edit (not the table), Backspace takes its keys
// away, Escape lets it go, and the wheel scrolls.

#include "platform/gui/services/keycommandeditorview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/services/keycommandeditor.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/wheelevent.h"
#include "platform/guivalues/mouseevent.h"
#include "tests/platform/gui/plugintesting.h"

namespace {

// Each test starts with three commands and two keys in the shared table and a fresh editor. The
// fixture owns one reference, the editor's; view and control are borrowed pointers, so a test that
// releases the editor early must retain the view first.
struct KeyCommandEditorViewTest : ::testing::Test {
  void SetUp() override {
    CommandTable& table = CommandTable::instance();
    table.clearCommands();
    ASSERT_TRUE(table.defineCommand({"File", "Quit", "", u"File", u"Quit", {}, 0}));
    ASSERT_TRUE(table.defineCommand({"Help", "About", "", u"Help", u"About", {}, 0}));
    // Defined after the Help command, yet listed under File: the view groups by category, not by
    // order of definition.
    ASSERT_TRUE(table.defineCommand({"File", "Save", "", u"File", u"Save", {}, 0}));
    ASSERT_TRUE(table.assignKey("Ctrl+Q", "File", "Quit"));
    // Assigned second but shown first: Quit's keys read "Alt+Q, Ctrl+Q", not in the order of
    // assignment.
    ASSERT_TRUE(table.assignKey("Alt+Q", "File", "Quit"));
    editor = static_cast<KeyCommandEditor*>(makePlugIn<IKeyCommandEditor>(IKeyCommandEditor::kClassId));
    view = NativeView::from(editor->getView());
    ASSERT_NE(view, nullptr);
    // Room for the head and three rows, while two headings and three commands make five lines, so
    // two lines stay hidden until the wheel scrolls.
    view->setSize(Rect{0, 0, 400, KeyCommandEditorView::kHeadHeight + 3 * KeyCommandEditorView::kRowHeight});
    control = static_cast<KeyCommandEditorView*>(view->getUserControl());
    ASSERT_NE(control, nullptr);
  }
  void TearDown() override {
    // Null when a test has already released the editor, which must not happen twice. TearDown also
    // runs after a failed assertion in SetUp.
    if (editor) editor->release();
    // The table is one instance for the whole process; commands left in it would reach later
    // tests.
    CommandTable::instance().clearCommands();
  }

  /// A press in the middle of line (counted from the topmost shown).
  bool clickLine(int32_t line) {
    MouseEvent press(MouseEvent::kPressed,
                     Point{20, KeyCommandEditorView::kHeadHeight + line * KeyCommandEditorView::kRowHeight + 4},
                     MouseEvent::kPrimaryButton);
    return view->sendEvent(press);
  }
  bool type(int32_t code, uint32_t modifiers = 0) {
    KeyEvent down(KeyEvent::kKeyDown, code, 0, modifiers);
    return view->sendEvent(down);
  }
  // Here line is an index into the whole list, headings included, not a row on screen as in
  // clickLine().
  std::string keysOf(size_t line) const { return control->lines().at(line).keys; }

  KeyCommandEditor* editor = nullptr;
  NativeView* view = nullptr;               // the editor's
  KeyCommandEditorView* control = nullptr;  // the view's
};

TEST_F(KeyCommandEditorViewTest, ListsTheCommandsUnderTheirCategoriesWithTheirKeys) {
  std::vector<std::string> shown;
  for (const auto& line : control->lines()) shown.push_back((line.heading ? "# " : "") + line.text + " " + line.keys);
  EXPECT_EQ(shown, (std::vector<std::string>{"# File ", "Quit Alt+Q, Ctrl+Q", "Save ", "# Help ", "About "}));
}

TEST_F(KeyCommandEditorViewTest, TheSelectedCommandTakesTheKeyTypedIntoTheEditOnly) {
  EXPECT_FALSE(type('S', KeyEvent::kCtrl)) << "nothing selected: the key goes on";
  EXPECT_TRUE(clickLine(0));
  EXPECT_EQ(control->getSelected(), -1) << "a heading is no command";
  EXPECT_TRUE(clickLine(2));  // Save
  ASSERT_EQ(control->getSelected(), 2);
  EXPECT_TRUE(type('S', KeyEvent::kCtrl));
  EXPECT_EQ(keysOf(2), "Ctrl+S");
  std::string category, name;
  EXPECT_FALSE(CommandTable::instance().findKey("Ctrl+S", category, name)) << "the table changes when applied";
  EXPECT_TRUE(clickLine(1));  // Quit
  // A single Backspace takes both of Quit's keys, Alt+Q and Ctrl+Q.
  EXPECT_TRUE(type(KeyEvent::kBackspace));
  EXPECT_EQ(keysOf(1), "");
  EXPECT_TRUE(type(KeyEvent::kEscape));
  EXPECT_EQ(control->getSelected(), -1);
  EXPECT_EQ(keysOf(2), "Ctrl+S") << "Escape assigns nothing";
}

TEST_F(KeyCommandEditorViewTest, TheWheelScrollsTheLinesThatDoNotFit) {
  WheelEvent down(Point{10, 40}, WheelEvent::kDown);
  EXPECT_TRUE(view->sendEvent(down));
  // 5 lines - 3 rows = 2, the first line at which the last one is in sight.
  EXPECT_EQ(control->getFirstShown(), 2) << "five lines, three fit";
  EXPECT_TRUE(clickLine(0));
  // The selection is an index into the list, not a row: first shown 2 + row 0 = 2.
  EXPECT_EQ(control->getSelected(), 2);
  WheelEvent up(Point{10, 40}, WheelEvent::kUp);
  EXPECT_TRUE(view->sendEvent(up));
  EXPECT_EQ(control->getFirstShown(), 0);
}

TEST_F(KeyCommandEditorViewTest, AViewThatOutlivesItsEditorShowsAndTakesNothing) {
  // Keeps the view, and control with it, alive past the editor's release below.
  view->retain();
  editor->release();
  editor = nullptr;
  EXPECT_TRUE(control->lines().empty());
  EXPECT_FALSE(clickLine(1));
  EXPECT_FALSE(type('S', KeyEvent::kCtrl));
  view->release();
}

}  // namespace
