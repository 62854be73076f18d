/*
 * Checks that a menu bar builds its menus from an XML description and that popup menus can be made
 * and filled by hand. Each object under test comes from the plug-in manager by class id. For the
 * bar, a description is written to a file in the test folder and loaded together with a menu
 * extension and a string table; the resulting titles are then compared as plain lists. The caller
 * releases what it created once the checks are done.
 */
#include "platform/gui/menus/menubar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/gui/menus/menu.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/system/locale/stringtable.h"
#include "tests/support/filetestfolder.h"

namespace {

// Fills placeholders with one fixed item and records the names it was asked for. It lives on the
// test's stack, so retain() and release() count nothing and never delete it.
class Extension final : public IMenuExtension {
 public:
  tresult queryInterface(const UID&, void** out) override {
    *out = nullptr;
    return kNoInterface;
  }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  void extendMenu(IMenu* menu, const char* placeholder) override {
    asked.push_back(placeholder);
    menu->addCommandItem(u"Launch QV410", "Application", "Launch QV410");
  }
  std::vector<std::string> asked;
};

// The stream is a temporary, closed at the end of its statement, so the text is on disk before the
// location is returned. Each call overwrites the same file.
FileLocation writeFile(const std::string& text) {
  std::string path = FileTestFolder::path() + "/menubar.xml";
  std::ofstream(path) << text;
  return FileLocation::fromPosixPath(path, false);
}

template <class T>
T* make(const UID& cls) {
  T* out = nullptr;
  EXPECT_EQ(GetPlugInManager()->createInstance(cls, T::iid, reinterpret_cast<void**>(&out)), kResultOk);
  return out;
}

// Walks the entries until getItem() refuses an index, so no count is needed.
std::vector<std::u16string> titles(IMenu* menu) {
  std::vector<std::u16string> out;
  MenuItem item;
  for (int32_t i = 0; menu->getItem(i, item); ++i) out.push_back(item.kind == MenuItem::kSeparator ? u"-" : item.title);
  return out;
}

}  // namespace

TEST(MenuBar, ReadsMenusItemsSubMenusAndPlaceholders) {
  IMenuBar* bar = make<IMenuBar>(kMenuBarClassId);
  ASSERT_NE(bar, nullptr);
  auto* strings = new StringTable({{"APPNAME", u"Dovrin Control"}});
  Extension extension;
  ASSERT_TRUE(bar->loadMenus(writeFile(R"(<MenuBar>
      <Menu title="File"><Item category="File" name="Quit"/><Item category="File"/></Menu>
      <Menu title="Help">
        <Item category="Help" name="About" title="About $APPNAME"/>
        <Separator/>
        <Menu title="More"><Placeholder name="Plindor"/></Menu>
        <Unknown/>
      </Menu>
      <Item category="Stray" name="Item"/>
    </MenuBar>)"),
                             &extension, strings));
  // The stray item directly under the bar makes no menu of its own.
  ASSERT_EQ(bar->countMenus(), 2);
  EXPECT_EQ(bar->getMenu(0)->getTitle(), u"File");
  EXPECT_EQ(titles(bar->getMenu(0)), (std::vector<std::u16string>{u"Quit"}));  // an item without name is left out
  IMenu* help = bar->getMenu(1);
  EXPECT_EQ(titles(help), (std::vector<std::u16string>{u"About Dovrin Control", u"-", u"More"}));
  MenuItem item;
  ASSERT_TRUE(help->getItem(0, item));
  EXPECT_EQ(item.category + "/" + item.name, "Help/About");
  // Index 2 is the submenu: the separator takes an index, too.
  ASSERT_TRUE(help->getItem(2, item));
  ASSERT_EQ(item.kind, MenuItem::kSubMenu);
  EXPECT_EQ(titles(item.subMenu), (std::vector<std::u16string>{u"Launch QV410"}));
  EXPECT_EQ(extension.asked, (std::vector<std::string>{"Plindor"}));
  EXPECT_EQ(bar->getMenu(2), nullptr);

  // A description that does not read appends nothing.
  EXPECT_FALSE(bar->loadMenus(writeFile("<MenuBar><Menu title=\"X\">"), nullptr, nullptr));
  // Well-formed XML, but with another root element than MenuBar.
  EXPECT_FALSE(bar->loadMenus(writeFile("<Menus/>"), nullptr, nullptr));
  EXPECT_EQ(bar->countMenus(), 2);
  bar->release();
  strings->release();
}

TEST(MenuBar, PopupMenusComeFromThePlugInManager) {
  IMenu* menu = make<IMenu>(kPopupMenuClassId);
  ASSERT_NE(menu, nullptr);
  menu->addSeparator();
  IMenu* sub = new Menu;
  sub->setTitle(u"Sub");
  menu->addSubMenu(sub);
  // A null submenu adds no entry: the list below holds just the separator and "Sub".
  menu->addSubMenu(nullptr);
  sub->release();  // the menu keeps its own reference
  EXPECT_EQ(titles(menu), (std::vector<std::u16string>{u"-", u"Sub"}));
  MenuItem item;
  EXPECT_FALSE(menu->getItem(-1, item));
  menu->release();
}
