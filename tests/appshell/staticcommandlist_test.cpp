/*
 * Announces commands to the process-wide list and checks which rows it keeps and what
 * registerCommands makes of them in the command table. Both outlive a single test, so counts are
 * compared with the value found at the start.
 */
#include "appshell/commands/staticcommandlist.h"

#include <gtest/gtest.h>

#include "core/object/translatedstring.h"
#include "platform/gui/commandtable.h"

TEST(StaticCommandList, DefinesTheAnnouncedRowsInOrder) {
  const int32_t before = StaticCommandList::count();
  StaticCommandList::add("Venue", "New", 0, nullptr);
  StaticCommandList::add("Venue", "", 0, nullptr);                                 // no name
  StaticCommandList::add("Venue", nullptr, 0, nullptr);                            // no name
  StaticCommandList::add("Venue", "Hidden", StaticCommandList::kHidden, nullptr);  // kept out
  StaticCommandList::add("Venue", "Flagged", 1 | 4, "arg");
  StaticCommandList::add("VenueManager", "New", 0, nullptr);  // the same name in another category
  // Of the six rows, the two without a name and the hidden one are dropped.
  EXPECT_EQ(StaticCommandList::count(), before + 3);

  // The string table is shared too. It is put back before the first assertion that could leave the
  // test early.
  ITranslationTable* table = TranslatedString::getTable();
  TranslatedString::setTable(nullptr);  // without a string table the texts are their own display
  StaticCommandList::registerCommands();
  StaticCommandList::registerCommands();  // again: the same definitions, no copies
  TranslatedString::setTable(table);

  CommandTable& commands = CommandTable::instance();
  const CommandDefinition* flagged = commands.findCommand("Venue", "Flagged");
  ASSERT_NE(flagged, nullptr);
  // The flags 1 | 4 arrive unchanged as 5.
  EXPECT_EQ(flagged->flags, 5);
  EXPECT_EQ(flagged->argument, "arg");
  EXPECT_EQ(flagged->displayCategory, u"Venue");
  EXPECT_EQ(flagged->displayName, u"Flagged");
  EXPECT_EQ(commands.findCommand("Venue", "Hidden"), nullptr);
  EXPECT_NE(commands.findCommand("Venue", "New"), nullptr);
  EXPECT_NE(commands.findCommand("VenueManager", "New"), nullptr);
  int first = -1, second = -1;
  for (int32_t i = 0; i < commands.countCommands(); ++i) {
    const CommandDefinition* d = commands.getCommandAt(i);
    if (d->category == "Venue" && d->name == "New") first = i;
    if (d->category == "VenueManager" && d->name == "New") second = i;
  }
  // A missing row would leave its index at -1; the findCommand checks above report that case.
  EXPECT_LT(first, second);
}

// A development command is listed by development builds only; a hidden one
// by none.
TEST(StaticCommandList, ListsDevelopmentCommandsOnlyInDevelopmentBuilds) {
  const struct {
    int32_t flags;
    bool development, listed;
  } cases[] = {
      {0, false, true},
      {0, true, true},
      {StaticCommandList::kDevelopment, false, false},
      {StaticCommandList::kDevelopment, true, true},
      {StaticCommandList::kHidden, true, false},
      {StaticCommandList::kHidden | StaticCommandList::kDevelopment, true, false},
  };
  // The build kind is passed in, so one build can check the rule for both kinds.
  for (const auto& c : cases)
    EXPECT_EQ(StaticCommandList::isListed(c.flags, c.development), c.listed) << c.flags << " " << c.development;
  const int32_t before = StaticCommandList::count();
  StaticCommandList::add("Debug", "Developer Only", StaticCommandList::kDevelopment, nullptr);
  // Here the real build decides: the count grows by one in a development build and stays the same
  // in others.
  EXPECT_EQ(StaticCommandList::count(), before + (StaticCommandList::kDevelopmentBuild ? 1 : 0));
}
