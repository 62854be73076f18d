// The application object: its identity text, the launch commands in the
// debug menu's placeholder, and asking whether a launch is enabled.

#include "speakers/app/speakerapp.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "appshell/commands/staticcommandlist.h"
#include "core/object/objectreference.h"
#include "params/components/commandmsg.h"
#include "platform/gui/icommandtable.h"
#include "platform/gui/menus/menu.h"
#include "tests/speakers/speakertesting.h"

namespace {

/// The number of this process's child processes.
int countChildren() {
  // Counts direct children by reading the parent's process number from each process's "stat" line.
  // The result is -1 when /proc cannot be opened, so a failure is not mistaken for having no
  // children.
  int count = 0;
  DIR* proc = opendir("/proc");
  if (!proc) return -1;
  while (dirent* entry = readdir(proc)) {
    // Process directories have numeric names; atoi gives 0 for the rest, such as "self" or ".",
    // and they are skipped.
    if (std::atoi(entry->d_name) <= 0) continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program name stands in parentheses and may itself hold spaces or ")", so the search runs
    // from the end. A process that ended meanwhile gives an empty line and no match.
    const size_t close = line.rfind(')');
    // After the ")" come a space, the state letter and a space: in "12 (sh) S 7" the parent's
    // number 7 begins four characters on.
    if (close != std::string::npos && std::atoi(line.c_str() + close + 4) == ::getpid()) ++count;
  }
  closedir(proc);
  return count;
}

}  // namespace

TEST(SpeakerApp, NamesItselfAndThisPlatform) {
  const std::string text = textOf(app().getParams().lookup(SpeakerApp::kNameAndVersionParam));
  // Searching backwards from position 0 matches only at the start, so the text may go on after
  // "Linux".
  EXPECT_EQ(text.rfind("Dovrin Control 1.5.0.58513 Linux", 0), 0u) << text;
  EXPECT_STREQ(app().getApplicationID(), "speakerapp");
}

TEST(SpeakerApp, OnlyThePlindorPlaceholderGetsTheFiveLaunchCommands) {
  auto menu = ObjectReference<Menu>::adopt(new Menu);
  app().extendMenu(menu.get(), "Other");
  EXPECT_EQ(menu->countItems(), 0);
  app().extendMenu(menu.get(), "Plindor");
  const char* expected[] = {"Launch QV410", "Launch QV470", "Launch QV490", "Launch QV460S", "Launch KR7"};
  ASSERT_EQ(menu->countItems(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    MenuItem item;
    ASSERT_TRUE(menu->getItem(i, item));
    EXPECT_EQ(item.category, "Application");
    EXPECT_EQ(item.name, expected[i]);
    EXPECT_EQ(std::string(item.title.begin(), item.title.end()), expected[i]);
  }
}

// The Debug menu's commands are a development build's: a release build's
// Options do not list them.
TEST(SpeakerApp, TheLaunchCommandsAreDevelopmentCommands) {
  SpeakerApp::registerCommands();
  StaticCommandList::registerCommands();
  for (const char* name : {"Launch QV410", "Launch QV470", "Launch QV490", "Launch QV460S", "Launch KR7"}) {
    const CommandDefinition* d = GetCommandTable()->findCommand("Application", name);
    ASSERT_NE(d, nullptr) << name;
    EXPECT_TRUE(d->flags & StaticCommandList::kDevelopment) << name;
  }
}

TEST(SpeakerApp, AskingWhetherALaunchIsEnabledStartsNothing) {
  CommandMsg command;
  command.category = "Application";
  command.name = "Launch QV460S";
  command.checkOnly = true;
  // Taken before the command, because the process may already have children; only a difference
  // counts.
  const int before = countChildren();
  EXPECT_TRUE(app().interpretCommand(command));
  EXPECT_EQ(countChildren(), before);
}
