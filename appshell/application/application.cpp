/*
 * Carries the application object through its life, from registering with the runtime root to
 * saving the settings at the end. The constructor fills the root with the identity and joins the
 * command table and the channel; initialize() reads the settings and sets up the string table,
 * which createMenuBar() later hands to the menus. Commands enter through interpretCommand() and
 * reach their handlers by way of kCommands. The quit command and both channel requests end in
 * quit(), which asks the components first and then stops the loop. The settings, the command table
 * and the root are process-wide, so the destructor takes back what this object put into them.
 */
#include "appshell/application/application.h"

#include <cmath>
#include <string>

#include "appshell/application/debugmenucomponent.h"
#include "appshell/application/win32applicationspecifics.h"
#include "appshell/application/windowstatesaver.h"
#include "appshell/commands/staticcommandlist.h"
#include "appshell/options/commandeditoroption.h"
#include "appshell/options/keycommands.h"
#include "appshell/options/useroptionmanager.h"
#include "appshell/views/dialogbuilder.h"
#include "appshell/views/guiobject.h"
#include "core/attributes/attributes.h"
#include "core/boxed/iboxedvariant.h"
#include "core/object/debug.h"
#include "core/object/objectreference.h"
#include "core/object/translatedstring.h"
#include "core/signals/message.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "persistence/files/filefilter.h"
#include "persistence/settings/configurationregistry.h"
#include "persistence/settings/xmlsettings.h"
#include "persistence/urls/url.h"
#include "platform/gui/alert.h"
#include "platform/gui/ialert.h"
#include "platform/gui/icommandtable.h"
#include "platform/gui/loop/igui.h"
#include "platform/gui/services/clipboard.h"
#include "platform/gui/services/desktop.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/helpmanager.h"
#include "platform/gui/services/systemshell.h"
#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/rect.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/system/kernel/logger.h"
#include "platform/system/locale/stringtable.h"
#include "platform/system/systemlibrary.h"

DEFINE_CLASS(Application, Component, "Application");

namespace {

// Set by the registering constructor and never by the copy constructor, so comparing it with this
// tells the destructor whether there is anything to undo.
Application* gCurrent = nullptr;

const char* const kScope = "Application";
// The numbered places in these texts are filled by appendFormat where the text is used. "$APPNAME"
// is not passed there: it belongs to the string table, which gets its variables in initialize().
const TranslatedString kWelcome(kScope, "Welcome to %(1)!");
const TranslatedString kRestartQuestion(kScope, "Do you want to restart $APPNAME now?");
const TranslatedString kScanning(kScope, "Scanning Plug-Ins...");
const TranslatedString kNoPlugInFolder(kScope, "Plug-In folder not found at:\n");
const TranslatedString kSettingsKept(kScope, "Load file \"%(1)\" failed: it could not be read and is kept as \"%(2)\"");
const TranslatedString kSettingsUnreadable(kScope, "Load file \"%(1)\" failed: it could not be read");
const TranslatedString kSettingsNewerKept(
    kScope, "Load file \"%(1)\" skipped: a newer version wrote it; it is kept as \"%(2)\"");
const TranslatedString kSaveFailed(kScope, "Save file \"%(1)\" failed");
const TranslatedString kSettingsNewer(kScope, "Load file \"%(1)\" skipped: a newer version wrote it");

// Copies by length instead of looking for a terminator, so a zero character inside the text does
// not cut it short.
std::u16string toU16(const String& text) { return std::u16string(text.data(), static_cast<size_t>(text.length())); }

void logText(const String& text) { Logger::instance().reportEvent({0, toU16(text)}); }

FileLocation resource(const char* name) {
  FileLocation l;
  l.protocol = "resource";
  l.path = name;
  return l;
}

// A whole number as it is, a real number truncated, anything else 0 (a NaN,
// an infinity or a real number beyond the 64-bit range too: converting one
// is undefined and reads as a nonzero number).
int64_t wholeNumber(const Variant& v) {
  if (v.isInt()) return v.asInt64();
  if (!v.isFloat()) return 0;
  const double d = std::trunc(v.asDouble());
  // The bounds lie just inside the 64-bit limit of about 9.223e18, so the cast cannot overflow. A
  // NaN fails both comparisons and gives 0; 2.9 gives 2 and -2.9 gives -2.
  return d > -9.2e18 && d < 9.2e18 ? static_cast<int64_t>(d) : 0;
}

// The plug-in filter from the program's resources, applied to file names.
class PlugInFileFilter final : public IPlugInFilter {
 public:
  explicit PlugInFileFilter(FileFilter& filter) : filter_(filter) {}
  bool acceptsPlugIn(const char* fileName) const override {
    String name;
    // A null name counts as an empty one; a name that cannot be converted from UTF-8 is refused
    // before the filter sees it.
    if (!fromUtf8(fileName ? fileName : "", name)) return false;
    Url url;
    url.setPath(name, UrlType::File);
    return filter_.matches(url);
  }

 private:
  // Borrowed: the filter must outlive this adapter. scanPlugIns() holds both until the scan has
  // returned.
  FileFilter& filter_;
};

}  // namespace

// The users of this table are given no row count, so the row of nulls must stay last. "Contents"
// and "Context Help" share one handler, which tells them apart by the command name.
const CommandRow<Application> Application::kCommands[] = {
    {"File", "Quit", &Application::onQuitCommand, 0, 0, nullptr},
    {"Help", "About", &Application::onAbout, 0, 0, nullptr},
    {"Help", "Contents", &Application::onHelp, 0, 1, nullptr},
    {"Help", "Context Help", &Application::onHelp, 0, 1, nullptr},
    {"Help", "Keyboard Shortcuts", &Application::onShowKeyboardShortcuts, 0, 0, nullptr},
    {"Help", "Website", &Application::onWebsite, 0, 0, nullptr},
    {"Help", "Open Settings Folder", &Application::onOpenSettingsFolder, 0, 0, nullptr},
    {"Application", "Options", &Application::onOptions, 0, 0, nullptr},
    {"Application", "Keyboard Shortcuts", &Application::onKeyboardShortcuts, 0, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

void Application::registerCommands() { StaticCommandList::addRows(kCommands); }

Application* Application::getCurrent() { return gCurrent; }

// Delegates with empty texts, so an object made this way goes through the whole registration too
// and becomes the current application.
Application::Application() : Application(CString(), String(), String(), String()) {}

Application::Application(const CString& id, const String& company, const String& title, const String& version)
    : Component(String(u"Application"), title) {
  gCurrent = this;
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  root.setApplicationID(id);
  // The root holds a reference of its own; the creator keeps its one.
  retain();
  // On success the reference taken above belongs to the root. On refusal it is given back here,
  // which leaves just the creator's.
  if (!root.addChild(this)) release();
  root.setTitle(title);
  root.setCompany(company);
  root.setVersion(version);
  Alert::setDefaultTitle(toU16(title));
  // The root, not this object, is the handler in the table. The destructor has to remove it
  // through the same cast so that the pointers match.
  GetCommandTable()->addHandler(static_cast<ICommandTableHandler*>(&root));
  if (!root.publish()) debugWarning("the application root could not be published\n");
  String identity;
  fromUtf8(id.str(), identity);
  // Makes the id available to file filters as a variable; it is set here, before scanPlugIns() can
  // load the plug-in filter.
  FileFilter::getVariables().setEntry(*String("Application.identity").getText(), *identity.getText());

  specifics_ = new Win32ApplicationSpecifics;
  // A child the tree accepts is owned by it and the member only points to it. A refused child is
  // released and the member becomes null, so getSpecifics() can answer null.
  if (!addChild(specifics_)) releaseAndClear(specifics_);
  debugMenu_ = new DebugMenuComponent;
  if (!addChild(debugMenu_)) releaseAndClear(debugMenu_);

  // Two references arise here, one adopted by atom and one from queryInterfaceOf; both are given
  // back. channel_ stays null when the atom is no ISubject, which is why later uses test it.
  auto atom = ObjectReference<IUnknown>::adopt(GetAtomTable()->createAtom(kChannel));
  channel_ = queryInterfaceOf<ISubject>(atom.get());
  if (channel_) {
    channel_->release();  // the atom table keeps the channel for the process
    getSlots().connect(channel_, "RequestRestart", this, &Application::requestRestart);
    getSlots().connect(channel_, "RequestQuit", this, &Application::requestQuit);
  }
}

// Fields not listed here take their initial values: no string table, no channel, no window state
// saver and initialized_ false. The copy therefore owns none of the source's hooks or references.
Application::Application(const Application& other)
    : Component(other),
      IApplication(),
      IMenuExtension(),
      singleInstance_(other.singleInstance_),
      website_(other.website_) {
  // The copy's own children, not the source's.
  specifics_ = dynamic_cast<ApplicationSpecifics*>(findChildComponent(String(u"ApplicationSpecifics")));
  // The lookup goes by component name, and the cast gives null when the child is absent or of
  // another type.
  debugMenu_ = dynamic_cast<DebugMenuComponent*>(findChildComponent(String(u"DebugMenu")));
}

Application::~Application() {
  if (gCurrent != this) return;  // a copy: it registered nothing
  // Must happen while the object is still whole, or a later signal would call into a destroyed
  // application.
  if (channel_) getSlots().disconnect(channel_);
  gCurrent = nullptr;
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  GetCommandTable()->removeHandler(static_cast<ICommandTableHandler*>(&root));
  if (Component::getApplicationTheme()) Component::setApplicationTheme(nullptr);
  // The user settings outlive the application: what it hooked into them
  // goes with it.
  if (initialized_) {
    // Only after initialize() does autoSaveBefore_ hold a recorded value; without the guard its
    // initial false would switch auto-save off for settings this object never touched.
    XmlSettings& settings = XmlSettings::instance();
    // The settings hold the saver, so removing it may destroy it; the pointer is cleared right
    // after and not used again.
    if (windowStateSaver_) settings.removeObserver(windowStateSaver_);
    windowStateSaver_ = nullptr;
    settings.enableAutoSave(autoSaveBefore_);
  }
  if (stringTable_) {
    // The global table is cleared only if it is still this one, so a table someone else has set
    // stays in place. This comes before the release, which may delete the table.
    if (TranslatedString::getTable() == stringTable_) TranslatedString::setTable(nullptr);
    stringTable_->release();
    stringTable_ = nullptr;
  }
  root.unpublish();
}

// The interfaces are tried from left to right and the first that fits fills out; Component is
// asked only when neither does.
tresult Application::queryInterface(const UID& iid, void** out) {
  return provideInterface<IApplication>(this, iid, out) || provideInterface<IMenuExtension>(this, iid, out)
             ? kResultOk
             : Component::queryInterface(iid, out);
}

String Application::getTitleOrName() const { return getTitle().isEmpty() ? getName() : getTitle(); }

// --- start-up and shutdown ----------------------------------------------------------------

bool Application::initialize() {
  // The flag is set before the work, so a second call answers true and repeats nothing: no second
  // saver is added, and autoSaveBefore_ is not overwritten with the true set below.
  if (initialized_) return true;
  initialized_ = true;
  XmlSettings& settings = XmlSettings::instance();
  settings.setIdentity(String(), String());
  // The name has to be set before restore(), because the settings are read under it.
  settings.setName(getTitleOrName());
  // Read before auto-save is switched on, so that the destructor can put back the state found
  // here.
  autoSaveBefore_ = settings.isAutoSaveEnabled();
  settings.enableAutoSave(true);
  // A missing, refused or unreadable file leaves the defaults; one that
  // could not be read or that a newer version wrote has been kept aside,
  // and the user is told.
  if (!settings.restore() && (settings.wasUnreadable() || settings.wasNewer())) {
    // The first entry is the path of the settings file, the second that of the copy kept aside.
    // Without a copy the second stays empty, and the text chosen below then has no place for it.
    Variant paths[2];
    String path;
    if (settings.getUrl()) settings.getUrl()->getNativePath(path);
    paths[0] = Variant(path);
    if (settings.getKeptUrl()) {
      settings.getKeptUrl()->getNativePath(path);
      paths[1] = Variant(path);
    }
    String message;
    const bool kept = settings.getKeptUrl() != nullptr;
    // Newer is tested first, so a file reported as both newer and unreadable gets the newer text.
    // A newer file with a copy gives kSettingsNewerKept; an unreadable one without a copy gives
    // kSettingsUnreadable.
    const TranslatedString& text = settings.wasNewer() ? (kept ? kSettingsNewerKept : kSettingsNewer)
                                                       : (kept ? kSettingsKept : kSettingsUnreadable);
    message.appendFormat(text.getText(), paths, 2);
    logText(message);
  }
  auto saver = makeObject<WindowStateSaver>();
  windowStateSaver_ = saver.get();
  settings.addObserver(ObjectReference<ISettingsObserver>(saver.get()));
  // The saver was added after restore() had run, so it is told directly about the values that were
  // just read.
  saver->restored(settings);

  if (!stringTable_) {
    Attributes variables;
    // A virtual call: a derived application can add variables of its own, and they reach the table
    // through the loop below.
    setVariables(variables);
    StringTable::Variables list;
    for (int32_t i = 0; i < variables.countAttributes(); ++i) {
      CString name;
      Variant value;
      // An entry whose name or value cannot be fetched is left out; the others still get into the
      // table.
      if (!variables.getAttributeName(name, i) || !variables.getAttributeValue(value, i)) continue;
      list.emplace_back(name.str(), toU16(value.asString()));
    }
    stringTable_ = new StringTable(list);
    TranslatedString::setTable(stringTable_);
  }
  // Only this load decides the answer. Settings that could not be read were logged above and do
  // not stop the start.
  return GetCommandTable()->loadCommands(resource("commands.xml"), ICommandTable::kReplaceKeys);
}

void Application::setVariables(Attributes& list) {
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  list.setAttribute("APPNAME", Variant(root.getTitle().isEmpty() ? root.getName() : root.getTitle()), 0);
  list.setAttribute("APPCOMPANY", Variant(root.getCompany()), 0);
  Variant parts[4];
  root.getVersion().scanFormat(String("%(1).%(2).%(3).%(4)"), parts, 4);
  String version;
  version.appendInt64(wholeNumber(parts[0])).appendChars(u".").appendInt64(wholeNumber(parts[1]));
  list.setAttribute("APPVERSION", Variant(version), 0);
  list.setAttribute("COPYYEAR", Variant(String("2020")), 0);
}

bool Application::startup() {
  String welcome;
  Variant title(getTitleOrName());
  welcome.appendFormat(kWelcome.getText(), &title, 1);
  logText(welcome);
  StaticCommandList::registerCommands();
  // The keys are edited on a page of the Options dialog, which both
  // Options and Keyboard Shortcuts open.
  UserOptionList& options = UserOptionManager::instance().getDefaultList();
  // Startup can run again after a terminate, so the page is looked up first and not listed twice.
  if (!options.findOption(String(u"CommandEditorOption"))) {
    // detach() gives up the smart pointer's reference: the list takes it over when it accepts the
    // page, otherwise it is released by hand below.
    CommandEditorOption* page = makeObject<CommandEditorOption>().detach();
    if (!options.addChild(page)) {
      page->release();
      debugWarning("the key command page could not be listed\n");
    }
  }
  return true;
}

void Application::prepareQuit() {}

bool Application::shutdown() {
  // The program ends either way, but never with the changes of the whole
  // run lost unnoticed: the console says so and the exit code is 1.
  XmlSettings& settings = XmlSettings::instance();
  // The result is kept instead of returned at once, so that the clipboard is flushed even when
  // saving failed.
  const bool saved = settings.flush();
  if (!saved) {
    String path;
    if (const Url* url = settings.getUrl()) url->getNativePath(path);
    Variant argument(path);
    String message;
    message.appendFormat(kSaveFailed.getText(), &argument, 1);
    logText(message);
    RuntimeEnvironment::instance().setSaveFailed(true);
  }
  Clipboard::instance().flush();
  return saved;
}

// startup() runs before the children are initialised, so the static commands are registered by
// then. shutdownDone_ is cleared only after a successful start; since it begins as true,
// terminating an application that never started saves nothing.
tresult Application::initialize(IUnknown* context) {
  if (!startup()) return kResultFalse;
  shutdownDone_ = false;
  return Component::initialize(context);
}

tresult Application::terminate() {
  // Runs before shutdown(), so that settings changed while the components terminate are still
  // there to be saved by the flush.
  Component::terminate();
  // Terminating again without a start in between runs the hook no second time.
  if (shutdownDone_) return kResultOk;
  shutdownDone_ = true;
  return shutdown() ? kResultOk : kResultFalse;
}

// --- quit and restart ----------------------------------------------------------------------

bool Application::quit() {
  IGui* gui = GetGUI();
  // A quit already under way counts as success, and the components are not asked a second time.
  if (gui->isQuitting(0)) return true;
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  // Set before the components are asked, so that they can see a quit is in progress while they
  // decide; a refusal takes it back.
  root.setQuitInProgress(true);
  if (!root.canTerminate()) {
    root.setQuitInProgress(false);
    // requestRestart() sets this flag before it calls quit(). If it survived a refusal, a later
    // ordinary quit would restart the program.
    root.setRestartRequested(false);
    return false;
  }
  // Runs after the last point at which the quit can be refused and before the loop is told to end.
  prepareQuit();
  gui->quit(0);
  return true;
}

void Application::requestRestart(IMessage& message) {
  String text;
  if (message.getArgCount() >= 1) text.append(message.getArg(0).asString()).appendChars(u"\n\n");
  text.append(kRestartQuestion.getText());
  bool ask = true;
  if (message.getArgCount() >= 2) {
    const Variant& skip = message.getArg(1);
    // The number is truncated first, so 1 skips the question while 0.5 becomes 0 and still asks.
    // An argument that is no number asks as well.
    if (skip.isNumeric() && wholeNumber(skip) != 0) ask = false;
  }
  if (ask) {
    ObjectReference<IAlert> alert = createAlert();
    // Without an alert there is no consent, so the request is dropped.
    if (!alert) return;
    alert->setQuestion(text.data(), AlertKind::kPlain);
    // 0 is the first answer; any other result leaves the program running with no flag set.
    if (alert->run() != 0) return;
  }
  // Asked after the alert has closed, because the desktop's state can change while the user is
  // deciding.
  if (!Desktop::instance().isQuitReady()) return;
  // Has to precede quit(), which clears it again on refusal and otherwise leaves it set for the
  // end of the run.
  RuntimeEnvironment::instance().setRestartRequested(true);
  quit();
}

void Application::requestQuit(IMessage& message) {
  ObjectReference<IBoxedVariant> receiver;
  if (message.getArgCount() >= 1)
    receiver = ObjectReference<IBoxedVariant>::adopt(queryInterfaceOf<IBoxedVariant>(message.getArg(0).asObject()));
  // Written before anything can return early, so a caller whose request stops at the desktop check
  // reads 0 and not an old value.
  if (receiver) receiver->setValue(Variant(int32_t{0}));
  if (!Desktop::instance().isQuitReady()) return;
  bool done = quit();
  if (receiver) receiver->setValue(Variant(int32_t{done ? 1 : 0}));
}

// --- commands ------------------------------------------------------------------------------

bool Application::checkCommandCategory(const CString& category) const {
  return category == "File" || category == "Help" || category == "Application" ||
         Component::checkCommandCategory(category);
}

bool Application::interpretCommand(const CommandMsg& command) {
  // The rows of this class come first; Component gets only what they leave unanswered.
  if (dispatchCommandRows(*this, kCommands, command)) return true;
  return Component::interpretCommand(command);
}

bool Application::onQuitCommand(const CommandMsg& command) {
  if (command.checkOnly) return true;
  // The desktop is offered the command first, and quit() runs only if it declines. The command
  // counts as handled in both cases, even when a component refuses the quit.
  if (!Desktop::instance().handleCommand(command.category.str(), command.name.str())) quit();
  return true;
}

bool Application::onAbout(const CommandMsg& command) {
  if (command.checkOnly) return true;
  showAbout(false);
  return true;
}

// The header gives the style as a plain number without seeing IDialogBuilder, so the match with
// its flag is checked here at compile time.
static_assert(Application::kAboutStyle & IDialogBuilder::kTellOnly, "the about box only tells");

void Application::showAbout(bool flag) {
  // The dialog runs inside this call, and another About command can arrive meanwhile; aboutOpen_
  // stops it from opening a second box.
  if (flag || aboutOpen_) return;
  auto view = ObjectReference<IUnknown>::adopt(createView(CString(kAboutView), Variant(), Rect()));
  // Returns before aboutOpen_ is set, so a program without such a form can simply try again later.
  if (!view) return;
  // A dialog on a display; headless, the dialog builder answers at once.
  aboutOpen_ = true;
  if (auto native = queryReference<INativeView>(view.get())) (void)DialogBuilder().runDialog(native.get(), kAboutStyle);
  aboutOpen_ = false;
}

bool Application::onOptions(const CommandMsg& command) {
  if (command.checkOnly) return UserOptionManager::instance().hasPages();
  UserOptionManager::instance().runDialog(nullptr, nullptr);
  return true;
}

bool Application::onKeyboardShortcuts(const CommandMsg& command) {
  UserOptionManager& options = UserOptionManager::instance();
  // A scheme page makes the shortcuts a matter of the Options dialog.
  if (options.findOption(String(u"CommandSchemeOption"))) return false;
  if (command.checkOnly) return true;
  IUserOptionList* list = nullptr;
  // findOption() also reports the list that contains the page, and runDialog() needs both to open
  // at that page. The code below serves the case where startup() could not list it.
  if (IUserOption* page = options.findOption(String(u"CommandEditorOption"), &list)) {
    options.runDialog(list, page);
    return true;
  }
  ObjectReference<IKeyCommandEditor> editor = createKeyCommandEditor();
  // A confirmed editor has put its keys into the table: they go to the
  // user's key file.
  if (editor && editor->runDialog() == 0) (void)saveUserKeyCommands();
  return true;
}

bool Application::onOpenSettingsFolder(const CommandMsg& command) {
  if (command.checkOnly) return true;
  FileLocation folder;
  // The answer stays true when the folder is unknown: the command belongs to this object, there is
  // just nothing to open.
  if (!GetSystem()->getLocation(SystemFolder::kApplicationSettings, folder)) return true;
  Url url;
  if (Url::fromLocation(url, folder)) {
    String text;
    url.getUrl(text, false);
    SystemShell::instance().openUrl(toUtf8(text));
  }
  return true;
}

bool Application::onShowKeyboardShortcuts(const CommandMsg& command) {
  if (command.checkOnly) return true;
  // With a scheme page the shortcuts are explained by a help topic, and no HTML file is written.
  if (UserOptionManager::instance().findOption(String(u"CommandSchemeOption"))) {
    HelpManager::instance().showHelpTopic("Keyboard Shortcuts");
    return true;
  }
  FileLocation folder;
  FileTypeInfo type;
  Url url;
  // The order matters: fromLocation() uses the folder that getLocation() fills, and a failure at
  // any step ends the command without writing a file.
  if (!GetSystem()->getLocation(SystemFolder::kContent, folder) ||
      !GetFileTypeRegistry()->getFileTypeByCode(kHtmlFileType, type) || !Url::fromLocation(url, folder))
    return true;
  String name = getKeyCommandsTitle();
  // The extension comes from the registered file type: a title "Keys" and an extension "html"
  // would give "Keys.html".
  name.appendChars(u".").append(String(type.extension.c_str()));
  url.descend(name, UrlType::File);
  // The editor is never shown here. It only supplies the command list and is held until the export
  // has finished.
  ObjectReference<IKeyCommandEditor> editor = createKeyCommandEditor();
  if (!editor) return true;  // nothing further happens
  // The page is opened only when it was written, so a failed export does not bring up a missing or
  // older file.
  if (exportKeyCommandsAsHtml(url, editor->getCommandList())) {
    String text;
    url.getUrl(text, false);
    SystemShell::instance().openUrl(toUtf8(text));
  }
  return true;
}

bool Application::onWebsite(const CommandMsg& command) {
  if (command.checkOnly) return true;
  // Nothing sets an address: an empty one opens nothing.
  if (!website_.isEmpty()) SystemShell::instance().openUrl(toUtf8(website_));
  return true;
}

bool Application::onHelp(const CommandMsg& command) {
  if (command.checkOnly) return true;
  // Any other name that reaches this handler is accepted and does nothing.
  if (command.name == "Context Help")
    HelpManager::instance().startContextHelp();
  else if (command.name == "Contents")
    HelpManager::instance().showHelpTopic("Contents");
  return true;
}

// --- views, properties, menus ----------------------------------------------------------------

IUnknown* Application::createView(const CString& name, const Variant&, const Rect&) {
  NativeView* view = FormFactory::instance().createForm(name.str());
  // The cast through INativeView picks the base by which the view becomes an IUnknown. The caller
  // owns the result, as showAbout() does by adopting it.
  return view ? static_cast<INativeView*>(view) : nullptr;
}

bool Application::getProperty(Variant& value, const CString& name) {
  if (name == "Configuration") {
    value.setObject(static_cast<IObject*>(Configuration::Registry::instance()));
    return true;
  }
  return Component::getProperty(value, name);
}

const char* Application::getApplicationID() const { return RuntimeEnvironment::instance().getApplicationID().str(); }

std::u16string Application::getApplicationTitle() const { return toU16(getTitleOrName()); }

IUnknown* Application::getApplicationTheme() const { return Component::getApplicationTheme(); }

IMenuBar* Application::createMenuBar() {
  // detach() passes the reference on to the caller, who has to release the bar.
  IMenuBar* bar = createGuiObject<IMenuBar>(kMenuBarClassId).detach();
  if (!bar) return nullptr;
  IMenuExtension* extension = static_cast<IMenuExtension*>(this);
  // stringTable_ is null until initialize() has run, so the bar should be built after it.
  bar->loadMenus(resource("menubar.xml"), extension, stringTable_);
#ifndef NDEBUG
  bar->loadMenus(resource("debugmenu.xml"), extension, stringTable_);
#endif
  return bar;
}

void Application::processCommandLine(const std::vector<std::u16string>&) {}

void Application::uiInitialized() {
  if (!channel_) return;
  // The message lives on the stack, which suffices because the signal is delivered before signal()
  // returns.
  Message m("UIInitialized");
  channel_->signal(m);
}

void Application::extendMenu(IMenu*, const char*) {}

// --- plug-ins --------------------------------------------------------------------------------

bool Application::scanPlugIns(const Url& folder) {
  logText(kScanning.getText());
  FileLocation plugIns;
  bool known = GetSystem()->getLocation(SystemFolder::kPlugIns, plugIns);
  // An empty folder expresses no wish and gives no warning. Whatever is passed, the scan below
  // uses plugIns and never this argument.
  if (!folder.isEmpty()) {
    FileLocation asked;
    Url::toLocation(folder, asked);
    std::string askedPath, plugInPath;
    // The two places are compared as path text. If the plug-in folder is unknown or either path
    // cannot be formed, the request counts as another place and is warned about.
    if (!known || !asked.toPosixPath(askedPath) || !plugIns.toPosixPath(plugInPath) || askedPath != plugInPath) {
      // Native code comes only from beside the program, never from a place
      // a user or a document can name.
      String text;
      folder.getUrl(text, false);
      DebugPrintCString(
          ("### Warning: plug-ins are loaded only from the program's plug-in folder, not from " + toUtf8(text) + "\n")
              .c_str());
    }
  }
  // Covers both a system that names no plug-in folder and a named one that does not exist; without
  // an alert the answer is still false.
  if (!known || !GetFileSystem()->fileExists(plugIns)) {
    ObjectReference<IAlert> alert = createAlert();
    if (alert) {
      String text(kNoPlugInFolder.getText());
      Url place;
      // An unknown place cannot be shown, so the message then ends after its first line.
      if (known && Url::fromLocation(place, plugIns)) {
        String shown;
        place.getUrl(shown, false);
        text.append(shown);
      }
      alert->setMessage(text.data(), AlertKind::kError);
      alert->run();
    }
    return false;
  }
  ObjectReference<FileFilter> filter;
  FileLocation filterFile = resource("pluginfilter.xml");
  if (GetFileSystem()->fileExists(filterFile)) {
    filter = ObjectReference<FileFilter>::adopt(new FileFilter);
    Url filterUrl;
    // A filter that fails to load is dropped whole, and the scan goes on as if the program had no
    // filter file.
    if (!Url::fromLocation(filterUrl, filterFile) || !filter->loadFromFile(filterUrl)) filter.reset();
  }
  if (filter) {
    PlugInFileFilter adapter(*filter.get());
    // Only a count above zero gives true, so a filter that accepts nothing looks the same to the
    // caller as an empty folder.
    return GetPlugInManager()->loadPlugIns(plugIns, kNativePlugIns, &adapter) > 0;
  }
  return GetPlugInManager()->loadPlugIns(plugIns, kNativePlugIns, nullptr) > 0;
}
