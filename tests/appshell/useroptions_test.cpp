/*
 * Exercises option lists and their manager on three points: finding pages by index and by name,
 * deciding whether a dialog is shown and over which lists, and carrying the last selection through
 * shutdown into a fresh settings object. The dialog is not drawn here; what it was asked is read
 * back from AnswerScript, and automatic saves are counted by an observer on the settings channel.
 * Both services and the plug-in registry are shared by the whole process, so the table test clears
 * the record for each case and registers the dialog class again after taking it out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appshell/options/useroption.h"
#include "appshell/options/useroptionlist.h"
#include "appshell/options/useroptionmanager.h"
#include "core/object/classregistry.h"
#include "core/signals/signalsink.h"
#include "core/storage/storage.h"
#include "persistence/settings/settings.h"
#include "persistence/settings/xmlsettings.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/ioptionsdialog.h"
#include "platform/gui/services/optionsdialog.h"
#include "platform/system/files/pluginmanager.h"

namespace {

// The returned reference owns the page. addPage detaches it because addChild takes that one
// reference over.
ObjectReference<UserOption> makePage(const char16_t* name) { return makeObject<UserOption>(String(name), String()); }

// Holds a page in list as a child.
void addPage(UserOptionList& list, const char16_t* name) { ASSERT_TRUE(list.addChild(makePage(name).detach())); }

// Counts the automatic saves requested of the user settings.
class AutoSaveCounter : public Object {
 public:
  // The message ID is checked so that other traffic on the settings channel does not raise the
  // count.
  void notify(ISubject*, IMessage& message) override {
    if (message.getID() == Settings::kAutoSaveMessage) ++count;
  }
  int count = 0;
};

// Indexes run over the children first and the extra options after them, so one page, one plain
// component and one extra give indexes 0, 1 and 2. The count includes the slot of the plain
// component, so a loop up to countOptions() must expect a null in between.
TEST(UserOptionList, NamesItsPagesAndAnswersNullOutsideThem) {
  auto list = makeObject<UserOptionList>(String());
  EXPECT_EQ(list->getName(), String(u"UserOptions"));
  EXPECT_EQ(list->getTitle(), String(u"UserOptions"));  // the name stands in for an empty title
  addPage(*list, u"General");
  ASSERT_TRUE(list->addChild(makeObject<Component>(String(u"Plain"), String()).detach()));
  auto extra = makePage(u"Keys");
  ASSERT_TRUE(list->addExtraOption(extra.get()));
  EXPECT_EQ(list->countOptions(), 3);
  EXPECT_EQ(list->getOption(0)->getName(), String(u"General"));
  EXPECT_EQ(list->getOption(1), nullptr);  // a child that is no page
  EXPECT_EQ(list->getOption(2), static_cast<IUserOption*>(extra.get()));
  EXPECT_EQ(list->getOption(3), nullptr);  // the count itself
  EXPECT_EQ(list->getOption(-1), nullptr);

  UserOptionManager manager;
  ASSERT_TRUE(manager.addList(list.get()));
  IUserOptionList* holder = nullptr;
  // A hit also reports the list that holds the page, and extra options are searched like children.
  EXPECT_EQ(manager.findOption(String(u"Keys"), &holder), static_cast<IUserOption*>(extra.get()));
  EXPECT_EQ(holder, static_cast<IUserOptionList*>(list.get()));
  // Cleared because the hit above left the list in it; after the miss it must still be null.
  holder = nullptr;
  EXPECT_EQ(manager.findOption(String(u"keys"), &holder), nullptr);  // exact names only
  EXPECT_EQ(holder, nullptr);
}

// A dialog needs at least one page in the default list, the held list or the list passed in, not
// necessarily in the selected one. The indexes follow that order: default 0, held 1, and a list
// the manager does not hold is appended as 2 for this dialog.
TEST(UserOptionManager, RunDialogShowsTheListsOnlyWhenThereIsAPage) {
  enum Which { kNone, kHeld, kForeign };
  struct Case {
    const char* what;
    bool pageInDefault;
    bool pageInHeld;
    Which list;
    bool foreignHasPage;
    bool givePage;
    bool dialogMissing;
    const char* shown;  // null: no dialog
  } cases[] = {
      {"no page anywhere", false, false, kNone, false, false, false, nullptr},
      {"the default list", true, false, kNone, false, false, false, "lists 2, selected 0"},
      {"a held list", false, true, kHeld, false, false, false, "lists 2, selected 1"},
      {"a held list, no page anywhere", false, false, kHeld, false, false, false, nullptr},
      {"a foreign list with a page", false, false, kForeign, true, false, false, "lists 3, selected 2"},
      {"a foreign empty list, a page elsewhere", true, false, kForeign, false, false, false, "lists 3, selected 2"},
      {"a foreign empty list, no page anywhere", false, false, kForeign, false, false, false, nullptr},
      {"a page given", true, false, kNone, false, true, false, "lists 2, selected 0"},
      {"no dialog can be made", true, false, kNone, false, false, true, nullptr},
  };
  AutoSaveCounter counter;
  // The counter is declared before the sink so that it outlives the sink that points to it.
  SignalSink sink(CString(Settings::kChannel), counter.asObserver());
  sink.enable(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnswerScript::instance().clear();
    counter.count = 0;
    UserOptionManager manager;
    auto held = makeObject<UserOptionList>(String(u"Held"));
    ASSERT_TRUE(manager.addList(held.get()));
    auto foreign = makeObject<UserOptionList>(String(u"Foreign"));
    if (c.pageInDefault) addPage(manager.getDefaultList(), u"General");
    if (c.pageInHeld) addPage(*held, u"Held page");
    if (c.foreignHasPage) addPage(*foreign, u"Foreign page");
    // With its class unregistered the dialog cannot be created, so runDialog must return false
    // although a page exists.
    if (c.dialogMissing) {
      ASSERT_TRUE(PlugInManager::instance().unregisterClass(IOptionsDialog::kClassId));
    }
    IUserOptionList* list = c.list == kHeld ? held.get() : c.list == kForeign ? foreign.get() : nullptr;
    IUserOption* page = c.givePage ? manager.getDefaultList().getOption(0) : nullptr;

    EXPECT_EQ(manager.runDialog(list, page), c.shown != nullptr);
    // Restored before the checks, since later tests in this process need the class.
    if (c.dialogMissing) OptionsDialog::registerClass();
    std::vector<std::string> dialogs;
    // Other questions may be recorded too, so only the entries of the options dialog are compared.
    for (const std::string& asked : AnswerScript::instance().asked())
      if (asked.rfind("runOptionsDialog", 0) == 0) dialogs.push_back(asked);
    EXPECT_EQ(dialogs, c.shown ? std::vector<std::string>{std::string("runOptionsDialog: ") + c.shown}
                               : std::vector<std::string>{});
    // One save is requested per dialog shown, and none when runDialog gives up.
    EXPECT_EQ(counter.count, c.shown ? 1 : 0);
    // The page passed in is remembered as the last selected; without one the name stays empty.
    EXPECT_EQ(manager.getDefaultList().getLastSelected(), String(c.givePage ? u"General" : u""));
  }
  sink.enable(false);
}

TEST(UserOptionManager, LastSelectedSurvivesARestartThroughTheSettingsFile) {
  XmlSettings& settings = XmlSettings::instance();
  UserOptionManager::instance().getDefaultList().setLastSelected(String(u"Keyboard"));
  // The framework's terminators: the "Runtime" one (order 900) writes the
  // user settings. It is registered first here, so only the order puts the
  // manager's (1000) before it.
  ClassRegistry registry;
  registry.addTerminator([] { ASSERT_TRUE(XmlSettings::instance().flush()); }, 900);
  registry.addTerminator(&UserOptionManager::terminate, UserOptionManager::kTerminatorOrder);
  // Runs the higher order first, so 1000 hands the selection to the settings before 900 writes
  // them. The other way round the file would be written without "Keyboard".
  registry.terminate();

  // The next start: fresh settings read from the file, a fresh list.
  auto restarted = makeObject<XmlSettings>(settings.getName());
  ASSERT_TRUE(restarted->restore());
  auto list = makeObject<UserOptionList>();
  // The section carries the name that a list without a name of its own takes.
  Storage storage(restarted->getSectionAttributes(String(u"UserOptions")));
  ASSERT_TRUE(list->load(storage));
  EXPECT_EQ(list->getLastSelected(), String(u"Keyboard"));
}

}  // namespace
