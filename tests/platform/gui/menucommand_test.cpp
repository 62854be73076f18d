// Running a chosen menu entry: through its own target, else through the
// command table; a check only asks.

#include "platform/gui/menus/menucommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/icommandtable.h"
#include "platform/gui/menus/menu.h"

namespace {

/// A handler that knows the commands named "Known" and logs what it gets.
class LogHandler final : public ICommandTableHandler {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<ICommandTableHandler>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
  }
  int32_t retain() override { return ++count; }
  int32_t release() override { return --count; }
  bool interpretCommand(const CommandDescription& c) override {
    log.push_back(std::string(c.category) + "/" + c.name + (c.checkOnly ? "?" : "!"));
    return std::string(c.name) == "Known";
  }
  int32_t count = 1;
  std::vector<std::string> log;
};

MenuItem itemOf(IMenu& menu, int32_t index) {
  MenuItem item;
  EXPECT_TRUE(menu.getItem(index, item));
  return item;
}

}  // namespace

TEST(MenuCommand, RunsThroughTheEntrysTargetAloneElseTheCommandTable) {
  LogHandler own, table;
  ASSERT_TRUE(GetCommandTable()->addHandler(&table));
  {
    auto* menu = new Menu;
    menu->addHandledCommandItem(u"Known", "Speaker", "Known", &own);
    menu->addHandledCommandItem(u"Other", "Speaker", "Other", &own);
    menu->addCommandItem(u"Table", "File", "Known");
    menu->addSeparator();

    EXPECT_TRUE(MenuCommand::isEnabled(itemOf(*menu, 0)));
    EXPECT_TRUE(MenuCommand::run(itemOf(*menu, 0)));
    EXPECT_FALSE(MenuCommand::run(itemOf(*menu, 1)));
    EXPECT_EQ(own.log, (std::vector<std::string>{"Speaker/Known?", "Speaker/Known!", "Speaker/Other!"}));
    EXPECT_TRUE(table.log.empty()) << "an entry with a target never reaches the table";

    EXPECT_TRUE(MenuCommand::isEnabled(itemOf(*menu, 2)));
    EXPECT_TRUE(MenuCommand::run(itemOf(*menu, 2)));
    EXPECT_EQ(table.log, (std::vector<std::string>{"File/Known?", "File/Known!"}));
    EXPECT_FALSE(MenuCommand::run(itemOf(*menu, 3))) << "a separator runs nothing";
    menu->release();
  }
  EXPECT_EQ(own.count, 1) << "the menu let its targets go";
  EXPECT_TRUE(GetCommandTable()->removeHandler(&table));
}
