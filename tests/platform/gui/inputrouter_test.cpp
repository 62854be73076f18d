// Keys and context requests without a display: a key goes to the focused
// view, then its parents, then (a key-down none takes) the command table by
// its written form; a context request asks the views up from the one under
// the pointer until one ends it; a menu entry runs and checks its command
// through its handler or the table.

#include "platform/gui/views/inputrouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/menus/menu.h"
#include "platform/gui/menus/menucommand.h"
#include "platform/gui/views/contextmenuevent.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/text/unknownimplementation.h"
#include "tests/platform/gui/testcommands.h"

namespace {

/// Keeps the keys and context requests it gets (by name), answering take.
class Recorder final : public UnknownImplementation<IUserControl> {
 public:
  Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  bool handleEvent(GuiEvent& event) override {
    if (event.eventClass == EventClass::kKey) {
      log.push_back(name + " key");
      return take;
    }
    if (event.eventClass == EventClass::kContextMenu) {
      auto& context = static_cast<ContextMenuEvent&>(event);
      log.push_back(name + " context " + std::to_string(context.where.x) + "," + std::to_string(context.where.y));
      if (!entry.empty()) context.menu->addCommandItem(u"entry", "Test", entry.c_str());
      if (removeSelf) NativeView::from(view->getParentView())->removeView(view);
      return take;
    }
    return false;
  }
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent&) override { return nullptr; }
  IUnknown* getController() override { return nullptr; }

  std::string name;
  std::vector<std::string>& log;
  bool take = false;
  bool removeSelf = false;
  std::string entry;
  NativeView* view = nullptr;  // lent
};

/// root (0,0 300x200) > child (100,50) > leaf (10,20), each with a recorder.
struct Tree {
  std::vector<std::string> log;
  NativeView* root = new NativeView;
  NativeView* child = new NativeView;
  NativeView* leaf = new NativeView;
  Recorder* recorders[3];
  Tree() {
    root->setSize(Rect{0, 0, 300, 200});
    child->setSize(Rect{100, 50, 250, 150});
    leaf->setSize(Rect{10, 20, 60, 70});
    const char* names[] = {"root", "child", "leaf"};
    NativeView* views[] = {root, child, leaf};
    for (int i = 0; i < 3; ++i) {
      recorders[i] = new Recorder(names[i], log);
      recorders[i]->view = views[i];
      views[i]->setUserControl(recorders[i]);
      recorders[i]->release();  // the view holds it
    }
    root->makeWindow();
    child->addView(leaf);
    root->addView(child);
  }
  ~Tree() {
    leaf->release();
    child->release();
    root->release();
  }
  Recorder& at(int i) { return *recorders[i]; }
};

}  // namespace

TEST(KeyEvent, KeysAreWrittenAsTheCommandTableReadsThem) {
  struct Case {
    int32_t code;
    uint32_t modifiers;
    const char* written;  // null: none
  };
  const Case cases[] = {
      {'Q', KeyEvent::kCtrl, "Ctrl+Q"},
      {'q', KeyEvent::kCtrl, "Ctrl+Q"},
      {KeyEvent::kF1, KeyEvent::kShift, "Shift+F1"},
      {KeyEvent::kLastF, 0, "F24"},
      {KeyEvent::kEscape, 0, "Escape"},
      {KeyEvent::kPageDown, KeyEvent::kAlt, "Alt+PageDown"},
      {KeyEvent::kSpace, KeyEvent::kMeta | KeyEvent::kShift | KeyEvent::kAlt | KeyEvent::kCtrl,
       "Ctrl+Alt+Shift+Meta+Space"},
      {'+', KeyEvent::kCtrl, "Ctrl++"},
      {',', KeyEvent::kCtrl, "Ctrl+,"},
      {KeyEvent::kNone, KeyEvent::kCtrl, nullptr},
      {0x1F, 0, nullptr},
      {0xE9, 0, nullptr},
      {KeyEvent::kLastF + 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    const KeyEvent event(KeyEvent::kKeyDown, c.code, 0, c.modifiers);
    std::string written = "stale";
    EXPECT_EQ(event.toCommandKey(written), c.written != nullptr) << c.code;
    EXPECT_EQ(written, c.written ? c.written : "") << c.code;
    // The table reads what is written, as it is written.
    std::string normal;
    if (c.written) {
      EXPECT_TRUE(CommandTable::normalizeKey(written.c_str(), normal) && normal == written) << written;
    }
  }
  // Mouse buttons among the bits are no modifiers of a key.
  EXPECT_EQ(KeyEvent(KeyEvent::kKeyUp, 'A', 'a', 0x07 | KeyEvent::kShift).getModifiers(), KeyEvent::kShift);
}

TEST(InputRouter, AKeyGoesUpFromTheFocusedViewAndOnlyAnUntakenKeyDownRunsTheTablesCommand) {
  Tree tree;
  CommandTable table;
  auto* commands = new TestCommands;
  table.addHandler(commands);
  ASSERT_TRUE(table.assignKey("Ctrl+K", "Test", "Keyed"));

  // Taken by the child: the root is not asked, the table not run.
  tree.at(1).take = true;
  KeyEvent down(KeyEvent::kKeyDown, 'K', 0x0B, KeyEvent::kCtrl);
  EXPECT_TRUE(InputRouter::routeKey(tree.leaf, down, &table));
  EXPECT_EQ(tree.log, (std::vector<std::string>{"leaf key", "child key"}));
  EXPECT_TRUE(commands->ran.empty());

  // Taken by none: every view up to the window, then the table.
  tree.at(1).take = false;
  tree.log.clear();
  EXPECT_TRUE(InputRouter::routeKey(tree.leaf, down, &table));
  EXPECT_EQ(tree.log, (std::vector<std::string>{"leaf key", "child key", "root key"}));
  EXPECT_EQ(commands->ran, (std::vector<std::string>{"Keyed"}));

  // A release, a key with no command, no table: nothing runs.
  KeyEvent up(KeyEvent::kKeyUp, 'K', 0x0B, KeyEvent::kCtrl);
  KeyEvent other(KeyEvent::kKeyDown, 'J', 0x0A, KeyEvent::kCtrl);
  EXPECT_FALSE(InputRouter::routeKey(tree.child, up, &table));
  EXPECT_FALSE(InputRouter::routeKey(tree.child, other, &table));
  EXPECT_FALSE(InputRouter::routeKey(tree.child, down, nullptr));
  EXPECT_FALSE(InputRouter::routeKey(nullptr, down, &table));
  EXPECT_EQ(commands->ran.size(), 1u);
  table.removeHandler(commands);
  commands->release();
}

TEST(InputRouter, AContextRequestAsksUpwardsInEachViewsCoordinatesUntilOneEndsIt) {
  Tree tree;
  auto* menu = new Menu;
  // The leaf fills and lets the others add theirs; the child ends it.
  tree.at(2).entry = "Mute";
  tree.at(1).entry = "Solo";
  tree.at(1).take = true;
  EXPECT_TRUE(InputRouter::fillContextMenu(tree.leaf, Point{125, 80}, 0, menu));
  EXPECT_EQ(tree.log, (std::vector<std::string>{"leaf context 15,10", "child context 25,30"}));
  ASSERT_EQ(menu->countItems(), 2);
  MenuItem item;
  ASSERT_TRUE(menu->getItem(1, item));
  EXPECT_EQ(item.name, "Solo");
  menu->release();

  // Nobody fills: no menu to show. A view that leaves the tree as it is
  // asked ends the request (it has no parents any more).
  menu = new Menu;
  tree.log.clear();
  tree.at(1).entry.clear();
  tree.at(1).take = false;
  tree.at(1).removeSelf = true;
  tree.at(2).entry.clear();
  EXPECT_FALSE(InputRouter::fillContextMenu(tree.leaf, Point{125, 80}, 0, menu));
  EXPECT_EQ(tree.log, (std::vector<std::string>{"leaf context 15,10", "child context 25,30"}));
  EXPECT_EQ(tree.root->countChildren(), 0);
  EXPECT_FALSE(InputRouter::fillContextMenu(nullptr, Point{}, 0, menu));
  EXPECT_FALSE(InputRouter::fillContextMenu(tree.root, Point{}, 0, nullptr));
  menu->release();
}

TEST(MenuCommand, AnEntryRunsAndChecksItsCommandThroughItsHandlerElseTheTable) {
  auto* own = new TestCommands;
  auto* table = new TestCommands;
  CommandTable::instance().addHandler(table);
  auto* menu = new Menu;
  menu->addHandledCommandItem(u"Mute", "Test", "Mute", own);
  menu->addCommandItem(u"Open", "Test", "Open");
  menu->addCommandItem(u"Locked", "Test", "Locked");
  menu->addSeparator();
  menu->addCommandItem(u"Elsewhere", "Other", "Thing");
  std::vector<bool> enabled;
  for (int32_t i = 0; i < menu->countItems(); ++i) {
    MenuItem item;
    ASSERT_TRUE(menu->getItem(i, item));
    enabled.push_back(MenuCommand::isEnabled(item));
    if (item.kind == MenuItem::kCommand) (void)MenuCommand::run(item);
  }
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, true, false}));
  EXPECT_EQ(own->ran, (std::vector<std::string>{"Mute"}));
  EXPECT_EQ(table->ran, (std::vector<std::string>{"Open", "Locked"}));
  MenuItem separator;
  ASSERT_TRUE(menu->getItem(3, separator));
  EXPECT_FALSE(MenuCommand::run(separator));
  menu->release();
  CommandTable::instance().removeHandler(table);
  table->release();
  own->release();
}
