#include "appshell/application/application.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "appshell/application/applicationspecifics.h"
#include "appshell/application/debugmenucomponent.h"
#include "appshell/application/win32applicationspecifics.h"
#include "appshell/options/useroptionmanager.h"
#include "appshell/startup/processsignalwatcher.h"
#include "core/attributes/attributes.h"
#include "core/boxed/boxedvariant.h"
#include "core/object/classregistry.h"
#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/components/runtimeenvironment.h"
#include "persistence/settings/configurationregistry.h"
#include "persistence/settings/xmlsettings.h"
#include "persistence/urls/url.h"
#include "platform/gui/alert.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/menus/imenu.h"
#include "platform/gui/services/answerscript.h"
#include "platform/system/files/executableloader.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filereplacer.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/system/kernel/logger.h"
#include "platform/system/kernel/processsignals.h"
#include "platform/system/systemlibrary.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/writefailures.h"

namespace fs = std::filesystem;

namespace {

// A child that logs the commands that reach it and may refuse to quit.
class Recorder : public Component {
 public:
  Recorder() : Component(String(u"Recorder"), String()) {}
  bool checkCommandCategory(const CString&) const override { return true; }
  bool interpretCommand(const CommandMsg& command) override {
    log.push_back(std::string(command.category.str()) + "/" + command.name.str());
    return false;
  }
  bool canTerminate() const override { return mayQuit; }
  std::vector<std::string> log;
  bool mayQuit = true;
};

// The application with its hooks counted.
class CountingApplication : public Application {
 public:
  CountingApplication(const char* title, const char* version)
      : Application(CString("speakerapp"), String("Korvalis"), String(title), String(version)) {}
  void prepareQuit() override { ++prepared; }
  bool shutdown() override {
    ++shutdowns;
    return Application::shutdown();
  }
  int prepared = 0;
  int shutdowns = 0;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::instance().reset();
    AnswerScript::instance().clear();
    Alert::clearAnswers();
    app = new CountingApplication("Dovrin Control", "1.5.0.58513");
    app->initialize();
    AnswerScript::instance().clear();
    recorder = new Recorder;
    (void)app->addChild(recorder);
  }
  void TearDown() override {
    RuntimeEnvironment& root = RuntimeEnvironment::instance();
    root.setQuitInProgress(false);
    root.setRestartRequested(false);
    root.removeChild(app);
    app->release();  // the root's reference, handed back
    app->release();  // the creator's
    RunLoop::instance().reset();
  }
  bool run(const char* category, const char* name, bool checkOnly = false) {
    CommandMsg m;
    m.category = category;
    m.name = name;
    m.checkOnly = checkOnly;
    return app->interpretCommand(m);
  }
  void signalChannel(Message& message) {
    IUnknown* atom = GetAtomTable()->createAtom(Application::kChannel);
    ISubject* subject = queryInterfaceOf<ISubject>(atom);
    subject->signal(message);
    subject->release();
    atom->release();
  }
  static std::u16string text(const char* utf8) {
    String s(utf8, TextEncoding::UTF8);
    return std::u16string(s.data(), static_cast<size_t>(s.length()));
  }
  CountingApplication* app = nullptr;
  Recorder* recorder = nullptr;
};

}  // namespace

TEST_F(ApplicationTest, IsTheCurrentApplicationBelowTheRoot) {
  EXPECT_EQ(Application::getCurrent(), app);
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  EXPECT_EQ(app->getParentNode(), &root);
  EXPECT_STREQ(app->getApplicationID(), "speakerapp");
  EXPECT_EQ(app->getApplicationTitle(), u"Dovrin Control");
  EXPECT_EQ(root.getTitle(), String("Dovrin Control"));
  EXPECT_EQ(Alert::getDefaultTitle(), u"Dovrin Control");
  // Its first children: the platform hooks, then the debug menu.
  EXPECT_EQ(app->getChild(0), static_cast<ObjectNode*>(app->getSpecifics()));
  EXPECT_TRUE(app->getSpecifics()->canCast(&Win32ApplicationSpecifics::kClassInfo));
  EXPECT_EQ(app->getChild(1), static_cast<ObjectNode*>(app->getDebugMenu()));
  EXPECT_TRUE(app->isSingleInstance());
  // The commands of the GUI library's table reach the tree.
  CommandDescription quit{"Help", "Website", nullptr, false};
  EXPECT_TRUE(CommandTable::instance().runCommand(quit, ICommandTable::kCheck));
  Variant configuration;
  ASSERT_TRUE(app->getProperty(configuration, CString("Configuration")));
  EXPECT_EQ(configuration.asObject(), static_cast<IObject*>(Configuration::Registry::instance()));
}

TEST_F(ApplicationTest, CommandsDispatchExactlyAndFallThroughToTheChildren) {
  struct Case {
    const char* category;
    const char* name;
    bool checkOnly;
    bool handled;
    const char* reachesChild;  // null: the application took it
  } cases[] = {
      {"Help", "Website", true, true, nullptr},
      {"Help", "About", true, true, nullptr},
      {"File", "Quit", true, true, nullptr},
      {"Application", "Keyboard Shortcuts", true, true, nullptr},      // no scheme page: available
      {"Application", "Options", true, false, "Application/Options"},  // no page to show: greyed
      {"help", "Website", true, false, "help/Website"},                // case counts
      {"Help", "website", true, false, "Help/website"},
      {"Help", "Index", true, false, "Help/Index"},    // a row of the category, another name
      {"Debug", "Crash", true, false, "Debug/Crash"},  // a row without handler: not available
      {"Debug", "Force GC", false, false, "Debug/Force GC"},
      {"Debug", "Stop Debugging", true, true, nullptr},  // only asked: the process lives on
      {"Debug", "Save Settings", true, true, nullptr},
  };
  for (const Case& c : cases) {
    recorder->log.clear();
    EXPECT_EQ(run(c.category, c.name, c.checkOnly), c.handled) << c.category << "/" << c.name;
    EXPECT_EQ(recorder->log, c.reachesChild ? std::vector<std::string>{c.reachesChild} : std::vector<std::string>{})
        << c.category << "/" << c.name;
  }
}

TEST_F(ApplicationTest, HelpAndFolderCommandsGoToTheirServices) {
  AnswerScript& script = AnswerScript::instance();
  EXPECT_TRUE(run("Help", "Contents"));
  EXPECT_TRUE(run("Help", "Context Help"));
  CommandMsg other;
  other.category = "Help";
  other.name = "Index";
  EXPECT_TRUE(app->onHelp(other));      // any other name does nothing
  EXPECT_TRUE(run("Help", "Website"));  // no address: nothing opens
  EXPECT_TRUE(run("Help", "Open Settings Folder"));
  EXPECT_TRUE(run("Help", "About"));  // the themes have no views: nothing opens
  std::string folder = std::getenv("XDG_CONFIG_HOME");
  EXPECT_EQ(script.asked(),
            (std::vector<std::string>{"showHelpTopic: Contents", "contextHelp", "openUrl: file://" + folder + "/"}));
  EXPECT_TRUE(app->getWebsite().isEmpty());
}

TEST_F(ApplicationTest, KeyboardShortcutsWithoutOptionPagesGoToTheEditorAndTheExport) {
  AnswerScript& script = AnswerScript::instance();
  // Help: every key as an HTML page in the content folder, then opened.
  EXPECT_TRUE(run("Help", "Keyboard Shortcuts"));
  std::string page = std::string(std::getenv("XDG_DATA_HOME")) + "/Dovrin Control Keyboard Shortcuts.html";
  std::ifstream in(page);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<h1>Dovrin Control Keyboard Shortcuts</h1>"), std::string::npos) << text;
  EXPECT_NE(text.find("<tr><td>Quit</td><td>Ctrl+Q</td></tr>"), std::string::npos) << text;
  EXPECT_TRUE(script.wasAsked("openUrl: file://" + page));

  // Application: the editor; only a confirmed one writes the user's key file.
  std::string keys = std::string(std::getenv("XDG_CONFIG_HOME")) + "/user.keys";
  fs::remove(keys);
  EXPECT_TRUE(run("Application", "Keyboard Shortcuts"));
  EXPECT_TRUE(script.wasAsked("runKeyCommandEditor"));
  EXPECT_FALSE(fs::exists(keys));
  script.push("runKeyCommandEditor", 0);
  EXPECT_TRUE(run("Application", "Keyboard Shortcuts"));
  EXPECT_TRUE(fs::exists(keys));
  fs::remove(keys);
}

TEST_F(ApplicationTest, TheStartListsTheKeyPageSoOptionsAndKeyboardShortcutsOpenTheDialogOnIt) {
  UserOptionList& options = UserOptionManager::instance().getDefaultList();
  options.removeAllOptions();
  ASSERT_TRUE(app->startup());
  ASSERT_TRUE(app->startup());  // a second start lists no second page
  ASSERT_EQ(options.countOptions(), 1);
  EXPECT_EQ(options.getOption(0)->getName(), String(u"CommandEditorOption"));
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  EXPECT_TRUE(run("Application", "Options", true)) << "a page to show: available";
  EXPECT_TRUE(run("Application", "Options"));
  EXPECT_TRUE(run("Application", "Keyboard Shortcuts"));
  EXPECT_EQ(options.getLastSelected(), String(u"CommandEditorOption")) << "the dialog opens on the key page";
  std::vector<std::string> dialogs;
  for (const std::string& asked : script.asked())
    if (asked.rfind("run", 0) == 0) dialogs.push_back(asked);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"runOptionsDialog: lists 1, selected 0",
                                               "runOptionsDialog: lists 1, selected 0"}));
  // The process's manager as the other tests expect it: no page, none selected.
  options.removeAllOptions();
  options.setLastSelected(String());
  UserOptionManager::instance().saveSettings();
}

TEST_F(ApplicationTest, VariablesOfTheStringTable) {
  struct Case {
    const char* version;
    const char* shown;
  } cases[] = {
      {"1.5.0.58513", "1.5"},      {"3.7.1", "3.7"}, {"2", "2.0"},       {"", "0.0"},      {"x.y.z.w", "0.0"},
      {"10.20.30.40.50", "10.20"}, {"1.5", "1.5"},   {"1e999.2", "0.2"}, {"2.nan", "2.0"},
  };
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  for (const Case& c : cases) {
    root.setVersion(String(c.version));
    Attributes list;
    app->setVariables(list);
    String shown;
    list.getString("APPVERSION", shown);
    EXPECT_EQ(shown, String(c.shown)) << c.version;
  }
  Attributes list;
  app->setVariables(list);
  String value;
  list.getString("APPNAME", value);
  EXPECT_EQ(value, String("Dovrin Control"));
  list.getString("APPCOMPANY", value);
  EXPECT_EQ(value, String("Korvalis"));
  list.getString("COPYYEAR", value);
  EXPECT_EQ(value, String("2020"));
  // Without a title the root's name stands in.
  root.setTitle(String());
  app->setVariables(list);
  list.getString("APPNAME", value);
  EXPECT_EQ(value, String("root"));
  root.setTitle(String("Dovrin Control"));
  root.setVersion(String("1.5.0.58513"));
}

TEST_F(ApplicationTest, RequestRestartAsksFirstAndRestartsOnlyOnYes) {
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  // Asked with a text of its own: the text, an empty line, the question.
  Alert::pushAnswer(1);
  Message withText(CString("RequestRestart"), Variant(String("The language changes.")));
  signalChannel(withText);
  EXPECT_EQ(Alert::lastText(), u"The language changes.\n\nDo you want to restart Dovrin Control now?");
  EXPECT_FALSE(root.isRestartRequested());
  EXPECT_FALSE(RunLoop::instance().isQuitting());

  struct Case {
    Variant skip;  // empty: no second argument
    int32_t answer;
    bool asked;
    bool restarts;
  } cases[] = {
      {Variant(), 0, true, true},
      {Variant(int32_t{0}), 1, true, false},
      {Variant(int32_t{1}), 1, false, true},
      {Variant(1.7), 1, false, true},
      {Variant(0.4), 1, true, false},
      {Variant("1"), 1, true, false},  // a text is no number
      {Variant(std::nan("")), 1, true, false},
      {Variant(-HUGE_VAL), 1, true, false},
  };
  for (const Case& c : cases) {
    root.setRestartRequested(false);
    RunLoop::instance().reset();
    Alert::clearAnswers();
    Alert::pushAnswer(c.answer);
    Alert::pushAnswer(99);  // the marker of "not asked"
    Message m(CString("RequestRestart"), Variant(String()));
    if (!c.skip.isEmpty()) m.addArg(c.skip);
    app->requestRestart(m);
    if (c.asked) {
      EXPECT_EQ(Alert::lastText(), u"\n\nDo you want to restart Dovrin Control now?");
    }
    ObjectReference<IAlert> probe = createAlert();
    EXPECT_EQ(probe->run() == 99, c.asked) << c.answer;
    EXPECT_EQ(root.isRestartRequested(), c.restarts);
    EXPECT_EQ(RunLoop::instance().isQuitting(), c.restarts);
  }

  // A desktop that is not ready keeps the program running.
  root.setRestartRequested(false);
  RunLoop::instance().reset();
  AnswerScript::instance().push("quitReady", 0);
  Message skip(CString("RequestRestart"), Variant(String()), Variant(int32_t{1}));
  app->requestRestart(skip);
  EXPECT_FALSE(root.isRestartRequested());
  EXPECT_FALSE(RunLoop::instance().isQuitting());
}

TEST_F(ApplicationTest, ARefusedQuitClearsARequestedRestart) {
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  recorder->mayQuit = false;
  Message restart(CString("RequestRestart"), Variant(String()), Variant(int32_t{1}));
  signalChannel(restart);
  EXPECT_FALSE(root.isRestartRequested());
  EXPECT_FALSE(root.isQuitInProgress());
  EXPECT_FALSE(RunLoop::instance().isQuitting());
  EXPECT_EQ(app->prepared, 0);

  // The next ordinary quit goes ahead without a restart; a second quit does
  // nothing more, and the shutdown hook is not part of a quit.
  recorder->mayQuit = true;
  EXPECT_TRUE(run("File", "Quit"));
  EXPECT_TRUE(RunLoop::instance().isQuitting());
  EXPECT_TRUE(root.isQuitInProgress());
  EXPECT_FALSE(root.isRestartRequested());
  EXPECT_TRUE(app->quit());
  EXPECT_EQ(app->prepared, 1);
  EXPECT_EQ(app->shutdowns, 0);
}

TEST_F(ApplicationTest, RequestQuitAnswersThroughItsReceiver) {
  auto* receiver = new Boxed::Variant(::Variant(int32_t{7}));
  AnswerScript::instance().push("quitReady", 0);
  Message notReady(CString("RequestQuit"), Variant().setObject(static_cast<IObject*>(receiver)));
  signalChannel(notReady);
  EXPECT_EQ(receiver->getVariant().asInt(), 0);  // set at once, not changed afterwards
  EXPECT_FALSE(RunLoop::instance().isQuitting());
  recorder->mayQuit = false;
  app->requestQuit(notReady);
  EXPECT_EQ(receiver->getVariant().asInt(), 0);
  recorder->mayQuit = true;
  app->requestQuit(notReady);
  EXPECT_EQ(receiver->getVariant().asInt(), 1);
  EXPECT_TRUE(RunLoop::instance().isQuitting());
  receiver->release();
}

TEST_F(ApplicationTest, StartupLogsTheWelcomeAndTheShutdownHookRunsOncePerStart) {
  Logger::instance().clearRecent();
  ASSERT_EQ(app->Application::initialize(static_cast<IComponent*>(app)), kResultOk);
  ASSERT_FALSE(Logger::instance().recentEvents().empty());
  EXPECT_EQ(Logger::instance().recentEvents().back().message, u"Welcome to Dovrin Control!");
  EXPECT_NE(CommandTable::instance().findCommand("Help", "Open Settings Folder"), nullptr);
  AnswerScript::instance().clear();
  app->terminate();
  app->terminate();
  EXPECT_EQ(app->shutdowns, 1);
  // The settings were saved (the window state stored first) and the
  // clipboard flushed, once.
  const std::vector<std::string>& asked = AnswerScript::instance().asked();
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked.front(), "storeWindowState");
  EXPECT_EQ(asked.back(), "flushClipboard");
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "flushClipboard"), 1);
  FileLocation file;
  Url::toLocation(*XmlSettings::instance().getUrl(), file);
  EXPECT_TRUE(GetFileSystem()->fileExists(file));
}

// The user settings live as long as the process: an application that goes
// takes back what it hooked into them, so a later flush asks nothing of
// its window state and no auto-save request writes them.
TEST(ApplicationSettings, AnApplicationThatGoesLeavesTheUserSettingsAsItFoundThem) {
  XmlSettings& settings = XmlSettings::instance();
  const bool autoSaveBefore = settings.isAutoSaveEnabled();
  auto* app = new CountingApplication("Dovrin Control", "1.5.0.58513");
  ASSERT_TRUE(app->initialize());
  EXPECT_TRUE(settings.isAutoSaveEnabled());
  RuntimeEnvironment::instance().removeChild(app);
  app->release();  // the root's reference, handed back
  app->release();  // the creator's
  AnswerScript::instance().clear();
  ASSERT_TRUE(settings.flush());
  EXPECT_FALSE(AnswerScript::instance().wasAsked("storeWindowState"));
  EXPECT_EQ(settings.isAutoSaveEnabled(), autoSaveBefore);
  AnswerScript::instance().clear();
}

// The application starts from a settings file it cannot read.
class ApplicationWithUnreadableSettings : public ApplicationTest {
 protected:
  void SetUp() override {
    path = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Dovrin Control.settings";
    kept = path + ".unreadable";
    fs::remove(kept);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << "<Settings version=\"1\"><Sect";  // cut short
    Logger::instance().clearRecent();
    ApplicationTest::SetUp();
  }
  void TearDown() override {
    ApplicationTest::TearDown();
    fs::remove(kept);
  }
  std::string path, kept;
};

TEST_F(ApplicationWithUnreadableSettings, KeepsTheFileSaysSoAndStartsFromTheDefaults) {
  const std::vector<LogEvent>& events = Logger::instance().recentEvents();
  const std::u16string message =
      text(("Load file \"" + path + "\" failed: it could not be read and is kept as \"" + kept + "\"").c_str());
  EXPECT_NE(std::find_if(events.begin(), events.end(), [&](const LogEvent& e) { return e.message == message; }),
            events.end());
  std::ifstream in(kept, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<Settings version=\"1\"><Sect");
  // The settings of this run go to a new file; the kept one stays.
  ASSERT_TRUE(XmlSettings::instance().flush());
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(fs::exists(kept));
}

// The changes of a whole run must not be lost unnoticed: a settings file
// that cannot be written at the shutdown (at any step) is said on the
// console and marks the save failed, which makes the exit code 1.
TEST_F(ApplicationTest, ASettingsFileThatCannotBeSavedAtTheShutdownIsToldAndFailsTheRun) {
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  String path;
  XmlSettings::instance().getUrl()->getNativePath(path);
  const std::u16string message = u"Save file \"" + std::u16string(path.data()) + u"\" failed";
  static const FileReplacer::Operations failing{&WriteFailures::open,  &WriteFailures::write,  &WriteFailures::fsync,
                                                &WriteFailures::close, &WriteFailures::rename, &WriteFailures::unlink};
  for (const char* step : {"open", "write", "fsync", "rename", ""}) {
    SCOPED_TRACE(step);
    root.setSaveFailed(false);
    ASSERT_EQ(app->Application::initialize(static_cast<IComponent*>(app)), kResultOk);
    Logger::instance().clearRecent();
    FileReplacer::setOperations(&failing);
    WriteFailures::fail(step);
    app->terminate();
    FileReplacer::setOperations(nullptr);
    WriteFailures::fail("");
    const std::vector<LogEvent>& events = Logger::instance().recentEvents();
    const bool told = std::find_if(events.begin(), events.end(),
                                   [&](const LogEvent& e) { return e.message == message; }) != events.end();
    EXPECT_EQ(told, *step != 0);
    EXPECT_EQ(root.isSaveFailed(), *step != 0);
  }
  root.setSaveFailed(false);
}

// A signal is no question to the user: a component that refuses to quit is
// told on the console and the run loop ends all the same (the shutdown that
// saves follows the loop), while File|Quit keeps the refusal.
TEST_F(ApplicationTest, ASignalEndsTheLoopEvenWhenAComponentRefusesToQuit) {
  recorder->mayQuit = false;
  EXPECT_TRUE(run("File", "Quit"));
  EXPECT_FALSE(RunLoop::instance().isQuitting());

  ASSERT_TRUE(ProcessSignals::install());
  ASSERT_EQ(::raise(SIGTERM), 0);  // pending: the signal is blocked outside the loop's wait
  sigset_t former;
  ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, ProcessSignals::waitMask(), &former), 0);
  ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, &former, nullptr), 0);
  Logger::instance().clearRecent();
  ProcessSignalWatcher watcher;
  watcher.onTimer();
  ProcessSignals::uninstall();
  EXPECT_TRUE(RunLoop::instance().isQuitting());
  EXPECT_EQ(app->prepared, 1);
  const std::vector<LogEvent>& events = Logger::instance().recentEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().message, u"Quit refused by \"Recorder\"; the program ends on the signal anyway");
}

// The application starts from a settings file a newer version wrote.
class ApplicationWithNewerSettings : public ApplicationTest {
 protected:
  void SetUp() override {
    path = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Dovrin Control.settings";
    kept = path + XmlSettings::kNewerSuffix;
    fs::remove(kept);
    XmlSettings newer(String("Dovrin Control"));
    newer.setVersion(2);
    newer.getSectionAttributes(String("Future")).setInt64("k", 2);
    ASSERT_TRUE(newer.flush());
    std::ifstream in(path, std::ios::binary);
    document.assign(std::istreambuf_iterator<char>(in), {});
    Logger::instance().clearRecent();
    ApplicationTest::SetUp();
  }
  void TearDown() override {
    ApplicationTest::TearDown();
    fs::remove(kept);
  }
  std::string path, kept, document;
};

TEST_F(ApplicationWithNewerSettings, KeepsTheFileAsideAndSaysSo) {
  const std::vector<LogEvent>& events = Logger::instance().recentEvents();
  const std::u16string message =
      text(("Load file \"" + path + "\" skipped: a newer version wrote it; it is kept as \"" + kept + "\"").c_str());
  EXPECT_NE(std::find_if(events.begin(), events.end(), [&](const LogEvent& e) { return e.message == message; }),
            events.end());
  ASSERT_TRUE(XmlSettings::instance().flush());
  std::ifstream in(kept, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), document);
}

TEST_F(ApplicationTest, MenuBarComesFromTheDescriptionsWithTheDebugMenuInDevelopmentBuilds) {
  IMenuBar* bar = app->createMenuBar();
  ASSERT_NE(bar, nullptr);
  std::vector<std::u16string> titles;
  for (int32_t i = 0; i < bar->countMenus(); ++i) titles.push_back(bar->getMenu(i)->getTitle());
#ifdef NDEBUG
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"File", u"Help"}));
#else
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"File", u"Help", u"Debug"}));
#endif
  IMenu* help = bar->getMenu(1);
  MenuItem last;
  ASSERT_TRUE(help->getItem(help->countItems() - 1, last));
  EXPECT_EQ(last.title, u"About Dovrin Control");
  // Every entry names a command the table knows.
  for (int32_t m = 0; m < 2; ++m) {
    MenuItem item;
    for (int32_t i = 0; bar->getMenu(m)->getItem(i, item); ++i) {
      if (item.kind != MenuItem::kCommand) continue;
      EXPECT_NE(CommandTable::instance().findCommand(item.category.c_str(), item.name.c_str()), nullptr)
          << item.category << "/" << item.name;
    }
  }
  bar->release();
  // The built-in keys.
  std::string category, name;
  ASSERT_TRUE(CommandTable::instance().findKey("Ctrl+Q", category, name));
  EXPECT_EQ(category + "/" + name, "File/Quit");
}

TEST_F(ApplicationTest, PlugInsComeOnlyFromTheProgramsOwnFolder) {
  std::string bin = FileTestFolder::path() + "/plugin-app/bin";
  fs::create_directories(bin);
  ExecutableLoader::instance().setExecutablePath(bin + "/dovrin-control");
  Alert::clearAnswers();
  AnswerScript::instance().clear();
  std::u16string alertBefore = Alert::lastText();

  // An empty plug-in folder is the usual case: no plug-ins, no alert.
  EXPECT_FALSE(app->scanPlugIns(Url()));
  EXPECT_EQ(Alert::lastText(), alertBefore);
  EXPECT_TRUE(fs::is_directory(bin + "/Plugins"));

  // A folder elsewhere is not loaded from; the program's folder is.
  std::string elsewhere = FileTestFolder::path() + "/plugin-app/elsewhere";
  fs::create_directories(elsewhere);
  std::string built = std::string(DOVRIN_BINARY_DIR) + "/tests/plugins/acceptingplugin.so";
  fs::copy_file(built, elsewhere + "/evil.so");
  Url other(String((std::string("file://") + elsewhere).c_str(), TextEncoding::UTF8));
  other.setUrl(String((std::string("file://") + elsewhere).c_str(), TextEncoding::UTF8), UrlType::Folder);
  EXPECT_FALSE(app->scanPlugIns(other));
  fs::copy_file(built, bin + "/Plugins/accepting.so");
  EXPECT_TRUE(app->scanPlugIns(other));
  EXPECT_EQ(Logger::instance().recentEvents().back().message, u"Scanning Plug-Ins...");
  GetPlugInManager()->terminatePlugIns();

  // A plug-in folder that cannot be had is an error worth an alert.
  ExecutableLoader::instance().setExecutablePath("/proc/self/none/dovrin-control");
  EXPECT_FALSE(app->scanPlugIns(Url()));
  EXPECT_EQ(Alert::lastText(), u"Plug-In folder not found at:\n");
  EXPECT_EQ(Alert::lastKind(), AlertKind::kError);
  ExecutableLoader::instance().setExecutablePath("");
}

TEST(ApplicationCategories, FileHelpAndApplicationAreAlwaysTaken) {
  auto* app = new CountingApplication("Dovrin Control", "1.5.0.58513");
  // Without children, Component's check refuses every category.
  app->removeAllChildren();
  for (const char* category : {"File", "Help", "Application"}) EXPECT_TRUE(app->checkCommandCategory(category));
  EXPECT_FALSE(app->checkCommandCategory("help"));  // case counts: as Component
  EXPECT_FALSE(app->checkCommandCategory("Debug"));
  RuntimeEnvironment::instance().removeChild(app);
  app->release();  // the root's reference, handed back
  app->release();  // the creator's
}
