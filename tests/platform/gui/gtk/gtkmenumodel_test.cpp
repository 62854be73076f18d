// A menu as GTK shows it: an entry the command table runs shows the key
// assigned to its command beside its title (the "accel" attribute); an
// entry without a key, or run by a handler of its own, shows none. No
// display is needed to build the model.

#include "platform/gui/gtk/gtkmenumodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/menus/menu.h"
#include "tests/platform/gui/testcommands.h"

namespace {

/// The "accel" attribute of every entry of model's sections, in order ("" for none).
std::vector<std::string> accelsOf(GMenuModel* model) {
  std::vector<std::string> out;
  for (int s = 0; s < g_menu_model_get_n_items(model); ++s) {
    GMenuModel* section = g_menu_model_get_item_link(model, s, G_MENU_LINK_SECTION);
    if (!section) continue;
    for (int i = 0; i < g_menu_model_get_n_items(section); ++i) {
      gchar* accel = nullptr;
      out.push_back(g_menu_model_get_item_attribute(section, i, "accel", "s", &accel) ? accel : "");
      g_free(accel);
    }
    g_object_unref(section);
  }
  return out;
}

TEST(GtkMenuModel, EntriesShowTheKeysTheCommandTableAssignsToTheirCommands) {
  CommandTable& table = CommandTable::instance();
  table.clearCommands();
  for (const char* name : {"Quit", "Options", "Help", "Plain", "Own"})
    ASSERT_TRUE(table.defineCommand({"Test", name, "", u"Test", u"", {}, 0}));
  ASSERT_TRUE(table.assignKey("Ctrl+Q", "Test", "Quit"));
  ASSERT_TRUE(table.assignKey("ctrl+,", "Test", "Options"));
  ASSERT_TRUE(table.assignKey("Shift+F1", "Test", "Help"));
  ASSERT_TRUE(table.assignKey("Ctrl+O", "Test", "Own"));
  auto* commands = new TestCommands;
  auto* menu = new Menu;
  menu->addCommandItem(u"Quit", "Test", "Quit");
  menu->addCommandItem(u"Options...", "Test", "Options");
  menu->addSeparator();
  menu->addCommandItem(u"Help", "Test", "Help");
  menu->addCommandItem(u"Plain", "Test", "Plain");
  menu->addHandledCommandItem(u"Own", "Test", "Own", commands);
  {
    GtkMenuModel model(menu, "test");
    EXPECT_EQ(accelsOf(model.model()), (std::vector<std::string>{"<Control>q", "<Control>comma", "<Shift>F1", "", ""}));
  }
  menu->release();
  commands->release();
  table.clearCommands();
}

TEST(GtkMenuModel, KeysBecomeGtkAccelerators) {
  const struct {
    const char* key;
    const char* accel;
  } cases[] = {
      {"Ctrl+Q", "<Control>q"},
      {"Ctrl+,", "<Control>comma"},
      {"F1", "F1"},
      {"Ctrl+Shift+PageUp", "<Shift><Control>Page_Up"},
      {"Alt+Backspace", "<Alt>BackSpace"},
      {"Space", "space"},
      {"Ctrl+NoSuchKey", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GtkMenuModel::acceleratorOf(c.key), c.accel) << c.key;
}

}  // namespace
