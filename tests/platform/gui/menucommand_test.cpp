// Running a chosen menu entry: through its own target, else through the
// command table; a check only asks.

#include "platform/gui/menus/menucommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/icommandtable.h"
#include "platform/gui/menus/menu.h"
#include "tests/platform/gui/testcommands.h"

namespace {

MenuItem itemOf(IMenu& menu, int32_t index) {
  MenuItem item;
  EXPECT_TRUE(menu.getItem(index, item));
  return item;
}

}  // namespace

TEST(MenuCommand, RunsThroughTheEntrysTargetAloneElseTheCommandTable) {
  // Both handlers know the same command name, so only their logs tell which one an entry reached.
  // In a log, "?" marks a check and "!" a run.
  TestHandler own("Known", true), table("Known", true);
  ASSERT_TRUE(GetCommandTable()->addHandler(&table));
  {
    auto* menu = new Menu;
    menu->addHandledCommandItem(u"Known", "Speaker", "Known", &own);
    menu->addHandledCommandItem(u"Other", "Speaker", "Other", &own);
    menu->addCommandItem(u"Table", "File", "Known");
    menu->addSeparator();

    EXPECT_TRUE(MenuCommand::isEnabled(itemOf(*menu, 0)));
    EXPECT_TRUE(MenuCommand::run(itemOf(*menu, 0)));
    // The target does not know "Other", and its refusal is final: the table is not tried. The log
    // shows "Speaker/Other!" without a "?" before it, as run() does not check first.
    EXPECT_FALSE(MenuCommand::run(itemOf(*menu, 1)));
    EXPECT_EQ(own.log, (std::vector<std::string>{"Speaker/Known?", "Speaker/Known!", "Speaker/Other!"}));
    EXPECT_TRUE(table.log.empty()) << "an entry with a target never reaches the table";

    EXPECT_TRUE(MenuCommand::isEnabled(itemOf(*menu, 2)));
    EXPECT_TRUE(MenuCommand::run(itemOf(*menu, 2)));
    EXPECT_EQ(table.log, (std::vector<std::string>{"File/Known?", "File/Known!"}));
    EXPECT_FALSE(MenuCommand::run(itemOf(*menu, 3))) << "a separator runs nothing";
    // The menu must go before own.count is read, since its entries hold references to the target.
    menu->release();
  }
  EXPECT_EQ(own.count, 1) << "the menu let its targets go";
  // The handler is a local object, so the table must drop it before the test returns.
  EXPECT_TRUE(GetCommandTable()->removeHandler(&table));
}
