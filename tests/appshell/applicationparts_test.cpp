// The application's smaller parts: platform hooks, the debug menu and the
// script error reporter.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "appshell/application/debugmenucomponent.h"
#include "appshell/application/iosapplicationspecifics.h"
#include "appshell/application/macosapplicationspecifics.h"
#include "appshell/application/popupmenufactory.h"
#include "appshell/application/scripterrorreporter.h"
#include "appshell/application/win32applicationspecifics.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "params/components/commandmsg.h"
#include "persistence/settings/xmlsettings.h"
#include "persistence/urls/url.h"
#include "platform/gui/alert.h"
#include "platform/gui/menus/imenu.h"
#include "platform/gui/services/ifileselector.h"
#include "platform/gui/services/ioptionsdialog.h"
#include "platform/system/kernel/console.h"

namespace fs = std::filesystem;

namespace {

// A counted stand-in for a platform hook.
class Hook final : public Object {};

// With checkOnly true, interpretCommand only answers whether it would take the command; with false
// it also carries it out. The menu tests use both forms.
CommandMsg command(const char* category, const char* name, bool checkOnly) {
  CommandMsg m;
  m.category = category;
  m.name = name;
  m.checkOnly = checkOnly;
  return m;
}

}  // namespace

TEST(ApplicationSpecifics, TerminationWithdrawsTheHooksFromTheAlertService) {
  for (const ClassInfo* cls : {&ApplicationSpecifics::kClassInfo, &Win32ApplicationSpecifics::kClassInfo,
                               &MacOSApplicationSpecifics::kClassInfo, &IosApplicationSpecifics::kClassInfo}) {
    // Creating by name works only if the class is registered. The ClassInfo is then compared by
    // address, so a class that merely inherited its parent's getClassInfo would fail here.
    auto made = ClassRegistry::instance().createObject(cls->getName());  // by class name
    ASSERT_TRUE(made) << cls->getName();
    EXPECT_EQ(made->getClassInfo(), cls);
    EXPECT_EQ(static_cast<Component*>(made.get())->getName(), String("ApplicationSpecifics"));
  }
  // Each raw new leaves one reference with the test. The hooks are released last, after specifics
  // is gone, so a result of 0 proves that neither specifics nor the alert service still holds one.
  auto* specifics = new Win32ApplicationSpecifics;
  auto* hook = new Hook;
  auto* listener = new Hook;
  // Both setters reach the alert service at once, before initialize is called.
  specifics->setAlertHook(hook->asUnknown());
  specifics->setAlertListener(listener->asUnknown());
  EXPECT_EQ(Alert::getHook(), hook->asUnknown());
  EXPECT_EQ(Alert::countListeners(), 1);
  specifics->initialize(nullptr);
  specifics->terminate();
  EXPECT_EQ(Alert::getHook(), nullptr);
  EXPECT_EQ(Alert::countListeners(), 0);
  EXPECT_EQ(specifics->getAlertHook(), nullptr);
  EXPECT_EQ(specifics->getAlertListener(), nullptr);
  // A second terminate must not release the hooks again, or the counts checked below would no
  // longer come out at 0.
  specifics->terminate();  // nothing left to withdraw
  specifics->release();
  EXPECT_EQ(hook->release(), 0);  // every reference taken was given back
  EXPECT_EQ(listener->release(), 0);
}

TEST(DebugMenu, RowsWithoutHandlerAreNotAvailable) {
  auto* menu = new DebugMenuComponent;
  EXPECT_EQ(menu->getName(), String("DebugMenu"));
  EXPECT_TRUE(menu->checkCommandCategory(CString("Debug")));
  EXPECT_FALSE(menu->checkCommandCategory(CString("debug")));
  // A row with a null category ends the table. A row may also be listed without a handler; it is
  // then a known name that still answers false.
  for (const CommandRow<DebugMenuComponent>* row = DebugMenuComponent::kCommands; row->category; ++row) {
    bool available = row->handler != nullptr;
    EXPECT_EQ(menu->interpretCommand(command("Debug", row->name, true)), available) << row->name;
  }
  EXPECT_FALSE(menu->interpretCommand(command("Debug", "Unknown", true)));
  menu->release();
}

TEST(DebugMenu, SaveSettingsSavesAndStopDebuggingEndsAtOnceWithoutSaving) {
  XmlSettings& settings = XmlSettings::instance();
  settings.enableAutoSave(true);
  const Url* url = settings.getUrl();
  ASSERT_NE(url, nullptr);
  FileLocation location;
  // The settings know their place as a Url, while the file checks need a POSIX path, hence the two
  // conversions.
  Url::toLocation(*url, location);
  std::string file;
  ASSERT_TRUE(location.toPosixPath(file));
  // Any earlier file has to go first, so that finding one afterwards can only be the work of the
  // command.
  fs::remove(file);
  auto* menu = new DebugMenuComponent;
  EXPECT_TRUE(menu->interpretCommand(command("Debug", "Save Settings", false)));
  EXPECT_TRUE(fs::exists(file));
  // The process ends with 0 at once; nothing after the command runs.
  EXPECT_EXIT(
      {
        menu->interpretCommand(command("Debug", "Stop Debugging", false));
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  // EXPECT_EXIT runs its block in a child process, so this process still owns its menu. Had the
  // command returned there, the exit code would have been 3 instead of 0.
  menu->release();
}

TEST(ScriptErrorReporter, ShowsAnAlertOnTheMainThreadAndTheConsoleElsewhere) {
  auto reporter = ClassRegistry::instance().createObject("ScriptErrorReporter");  // as the scripting engine does
  ASSERT_TRUE(reporter);
  EXPECT_EQ(reporter->getClassInfo(), &ScriptErrorReporter::kClassInfo);
  // The query hands out a reference of its own, given back by face->release() below; the one in
  // reporter is separate.
  auto* face = queryInterfaceOf<IScriptErrorReporter>(reporter->asUnknown());
  ASSERT_NE(face, nullptr);
  ScriptError error;
  error.kind = 2;
  error.message = String("x is not defined");
  error.fileName = String("main.js");
  error.line = 12;
  Console::instance().clearRecent();
  face->reportError(error);
  // The alert text is broken by newlines, and the console text has a space at each of those
  // places, so a blank line becomes two spaces.
  EXPECT_EQ(Alert::lastText(), u"Scripting Error\n\nFile: main.js\nLine: 12\n\nx is not defined");
  EXPECT_EQ(Alert::lastKind(), AlertKind::kError);

  // While a script error alert is open, and from other threads: the console.
  ScriptErrorReporter::setShowingAlert(true);
  // The flag, raised by hand, plays the part of an open alert. It is lowered again before the
  // thread starts, so there only the thread can be the reason for using the console.
  error.kind = 1;
  face->reportError(error);
  ScriptErrorReporter::setShowingAlert(false);
  error.kind = 3;
  std::thread other([&] { face->reportError(error); });
  // The thread reads error and face by reference, so it must finish before error changes again and
  // before the console lines are read.
  other.join();
  const auto& lines = Console::instance().recentLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], "Scripting Warning  File: main.js Line: 12  x is not defined");
  EXPECT_EQ(lines.back(), "Scripting Exception  File: main.js Line: 12  x is not defined");
  EXPECT_FALSE(ScriptErrorReporter::isShowingAlert());
  face->release();

  // Kinds 1, 2 and 3 read Warning, Error and Exception; 0 and 4 lie just outside. Their name is
  // left empty, so the space after "Scripting" and the two separators make three spaces in a row.
  for (int32_t kind : {0, 4}) {
    error.kind = kind;
    EXPECT_EQ(ScriptErrorReporter::formatError(error, u" "),
              String("Scripting   File: main.js Line: 12  x is not defined"));
  }
}

TEST(PopupMenu, MadeByThePlugInManager) {
  IMenu* menu = createPopupMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->countItems(), 0);
  menu->release();
}

TEST(GuiObjects, AreAskedForByTheIdentifiersTheGuiLibraryKnows) {
  const struct {
    const char* text;
    UID id;
  } cases[] = {
      {"{06E0C7B4-073E-4187-A530-A0DF8DF60526}", IOptionsDialog::kClassId},
      {"{FBD80A3A-979D-491D-A1EC-0692E9D16D6B}", IOptionsDialog::iid},
      {"{ACFD316A-371D-4BA2-9B7E-45CEC87A2CBF}", IFileSelector::kClassId},
      {"{ABCBBF1B-0A5B-4194-9498-06495EFD7E99}", IFileSelector::iid},
      {"{B2AF5314-D86D-4BBE-9290-712288790905}", kPopupMenuClassId},
      {"{3549F3A9-D5D8-49EA-ADB6-D90A07EF178D}", IMenu::iid},
  };
  // The identifiers are written out as text so that a changed constant shows up here, rather than
  // as a failed object creation or interface query elsewhere.
  for (const auto& c : cases) {
    UID expected;
    ASSERT_TRUE(expected.fromCString(c.text)) << c.text;
    EXPECT_EQ(c.id, expected) << c.text;
  }
}
