/*
 * Runs an option page around one key command editor, which exists from open to close and is null
 * otherwise. Scheme choices and imported files both pass through askRevert, which loads a command
 * file into the editor after the user agrees. The editor reports edits back through notify, which
 * marks the page as modified, and apply hands them to the command table before the user's key file
 * is written. Menu entries come back as commands and end in importKeys, exportKeys or exportText.
 */
#include "appshell/options/commandeditoroption.h"

#include "appshell/options/keycommands.h"
#include "core/object/translatedstring.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/menuparam.h"
#include "persistence/urls/url.h"
#include "persistence/urls/urlwithtitle.h"
#include "platform/gui/ialert.h"
#include "platform/gui/menus/imenu.h"
#include "platform/gui/services/systemshell.h"
#include "platform/gui/views/inativeview.h"
#include "platform/system/files/filelibrary.h"

DEFINE_CLASS(CommandEditorOption, CommandOption, "CommandEditorOption");

namespace {

const char* const kScope = "UserOption";
const TranslatedString kGeneral(kScope, "General");
const TranslatedString kKeyboardShortcuts(kScope, "Keyboard Shortcuts");
const TranslatedString kImport(kScope, "Import...");
const TranslatedString kExport(kScope, "Export...");
const TranslatedString kExportText(kScope, "Export as Text...");
// appendFormat puts its first argument in place of %(1), so a scheme titled "Basic" gives: revert
// the keyboard mapping scheme to "Basic"?
const TranslatedString kRevertQuestion(kScope, "Do you want to revert the keyboard mapping scheme to \"%(1)\"?");
const TranslatedString kSaveFailed(kScope, "Save file \"%(1)\" failed");

// The menu entries carry this category and interpretCommand compares against it, so both sides
// must keep using the same constant.
constexpr const char* kCategory = "Commands";

// Two lines in one title: the group's name, a line break, then the page's own name.
String pageTitle() {
  String title = kGeneral.getText();
  title.appendChars(u"\n").append(kKeyboardShortcuts.getText());
  return title;
}

// The application's title, or its name while the title is empty; exportKeys proposes it as the
// file name.
String rootTitle() {
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  return root.getTitle().isEmpty() ? root.getName() : root.getTitle();
}

// A selector with one type to choose from; null when none can be made.
ObjectReference<IFileSelector> selectorFor(const FileTypeInfo& type) {
  ObjectReference<IFileSelector> selector = createFileSelector();
  if (selector) selector->addFilter(type);
  return selector;
}

// The conversion runs after the selector has delivered a location, so false means that either step
// failed and out must not be used.
bool chosenUrl(IFileSelector& selector, Url& out) {
  FileLocation location;
  return selector.getLocation(location) && Url::fromLocation(out, location);
}

// Tells the user that the file at url was not written (an error alert with
// its path): what they saved or exported is not on the disk.
void alertSaveFailed(const Url& url) {
  ObjectReference<IAlert> alert = createAlert();
  if (!alert) return;
  String path;
  url.getNativePath(path);
  Variant argument(path);
  String text;
  text.appendFormat(kSaveFailed.getText(), &argument, 1);
  alert->setMessage(text.data(), AlertKind::kError);
  (void)alert->run();  // one button: nothing to choose
}

}  // namespace

// The base constructor has already added the scheme parameter, so getSchemeParam can be used here.
// Loading the key file comes last, because failing to find its location leaves the constructor
// early.
CommandEditorOption::CommandEditorOption() : CommandOption(String(u"CommandEditorOption")) {
  setFormName(CString(kFormName));
  setTitle(pageTitle());
  // With this flag, picking the scheme that is already chosen still reaches paramChanged, which
  // lets the user revert edited keys to that same scheme.
  getSchemeParam()->setFlag(ParamFlags::kSignalAlways, true);
  Url keys;
  if (!getUserKeyCommandsUrl(keys)) return;
  FileLocation location;
  Url::toLocation(keys, location);
  // A missing or unreadable key file leaves the built-in keys.
  if (GetFileSystem()->fileExists(location))
    (void)GetCommandTable()->loadCommands(location, ICommandTable::kReplaceKeys);
}

// editor_ is left out of the initializers and so starts null: the copy gets its own editor when it
// is opened.
CommandEditorOption::CommandEditorOption(const CommandEditorOption& other)
    : CommandOption(other), ICommandTableHandler() {}

// Without this the editor could still notify a page that is gone. During destruction the call runs
// this class's close, not an override.
CommandEditorOption::~CommandEditorOption() { close(); }

// The menu needs the page as a command handler, an interface this class adds itself, so it is
// offered before the base class is asked.
tresult CommandEditorOption::queryInterface(const UID& iid, void** out) {
  if (provideInterface<ICommandTableHandler>(this, iid, out)) return kResultOk;
  return CommandOption::queryInterface(iid, out);
}

// Closing first makes a second open harmless: the former editor loses its observer before the new
// one takes its place. When no editor can be made, the page still opens, with editor_ null.
void CommandEditorOption::open() {
  close();
  editor_ = createKeyCommandEditor();
  if (editor_) {
    editor_->start();
    addObserverOf(editor_.get(), asObserver());
  }
  syncScheme();
  UserOption::open();
}

// The observer must be removed while editor_ still holds the editor, since the reset may release
// the last reference to it. Calling this again does nothing.
void CommandEditorOption::close() {
  if (!editor_) return;
  removeObserverOf(editor_.get(), asObserver());
  editor_.reset();
}

// The order matters: applyEdits brings the edits into the command table, and saveUserKeyCommands
// then writes that table. Saved the other way round, the file would hold the former keys. A failed
// save does not stop the page from being applied.
bool CommandEditorOption::apply() {
  if (editor_) {
    editor_->applyEdits();
    // The edits are in effect either way, but would be gone at the next start.
    Url keys;
    // Saving also fails when the location itself cannot be found; then there is no path to show
    // and no alert appears.
    if (!saveUserKeyCommands()) {
      if (getUserKeyCommandsUrl(keys)) alertSaveFailed(keys);
    }
  }
  return UserOption::apply();
}

// Index 0 is set first as the fallback for a table without a scheme name or with one that matches
// no entry. Passing false keeps both changes from coming back through paramChanged, which would
// ask the user again.
void CommandEditorOption::syncScheme() {
  MenuParam* scheme = getSchemeParam();
  scheme->setValue(Variant(0), false);
  const std::string& name = GetCommandTable()->getSchemeName();
  if (!name.empty()) scheme->fromString(String(name.c_str(), TextEncoding::UTF8), false);
}

// False covers a missing editor, a missing alert, a refusal and a file that does not load.
// paramChanged treats them alike and puts the menu back.
bool CommandEditorOption::askRevert(const IUrl& location, const String& title) {
  if (!editor_) return false;
  ObjectReference<IAlert> alert = createAlert();
  if (!alert) return false;
  String question;
  Variant argument(title);
  question.appendFormat(kRevertQuestion.getText(), &argument, 1);
  alert->setQuestion(question.data(), AlertKind::kInformation);
  // Answer 0 is the consent; every other answer counts as a refusal.
  if (alert->run() != 0) return false;
  FileLocation file;
  Url::toLocation(location, file);
  return editor_->loadScheme(file);
}

// The menu already shows the new choice when this runs. It stays if askRevert succeeds; otherwise
// syncScheme restores the scheme the command table names. An entry that is no scheme is put back
// without a question.
bool CommandEditorOption::paramChanged(IParameter* parameter) {
  if (!parameter || parameter->getTag() != kSchemeTag) return false;
  Variant value;
  UrlWithTitle* scheme = getScheme(parameter->getValue(value).asInt());
  if (scheme && askRevert(*scheme, scheme->getTitle())) return true;
  syncScheme();
  return true;
}

// Each entry pairs a translated label with a fixed command name. interpretCommand compares the
// fixed names, so they must not be translated. The cast picks the handler interface out of the
// page's several bases.
void CommandEditorOption::extendSchemeMenu(IMenu* menu) {
  if (!menu) return;
  auto* handler = static_cast<ICommandTableHandler*>(this);
  menu->addSeparator();
  menu->addHandledCommandItem(std::u16string(kImport.getText().data()), kCategory, "Import", handler);
  menu->addHandledCommandItem(std::u16string(kExport.getText().data()), kCategory, "Export", handler);
  menu->addHandledCommandItem(std::u16string(kExportText.getText().data()), kCategory, "Export Text", handler);
}

void CommandEditorOption::notify(ISubject* subject, IMessage& message) {
  // The editor is held as IKeyCommandEditor but the sender arrives as ISubject, and the two
  // addresses may differ for one object. Asking the editor for its ISubject makes the comparison
  // valid.
  if (editor_ && message.getID() == "changed" && subject && queryReference<ISubject>(editor_.get()).get() == subject) {
    setModified(true);
    signalPageChanged();
    return;
  }
  CommandOption::notify(subject, message);
}

// Unknown categories and names go on to Component. A check-only call must answer before the
// branches below, or merely testing whether an entry is available would open a file dialog.
bool CommandEditorOption::interpretCommand(const CommandMsg& command) {
  if (!(command.category == kCategory)) return Component::interpretCommand(command);
  bool known = command.name == "Import" || command.name == "Export" || command.name == "Export Text";
  if (!known) return Component::interpretCommand(command);
  if (command.checkOnly) return true;
  if (command.name == "Import")
    importKeys();
  else if (command.name == "Export")
    exportKeys();
  else
    exportText();
  return true;
}

// Converts the menu's form of a command so that both overloads share one set of rules, including
// the check-only answer.
bool CommandEditorOption::interpretCommand(const CommandDescription& command) {
  CommandMsg msg{CString(command.category), CString(command.name), command.invoker, command.checkOnly};
  return interpretCommand(msg);
}

// Canceling the dialog or failing to get a URL ends the import silently. A chosen file is then
// treated like a scheme, with its file name in the question.
void CommandEditorOption::importKeys() {
  FileTypeInfo type;
  GetCommandTable()->getKeyFileType(type);
  ObjectReference<IFileSelector> selector = selectorFor(type);
  Url chosen;
  if (!selector || !selector->run(IFileSelector::kOpenFile) || !chosenUrl(*selector, chosen)) return;
  String name;
  chosen.getName(name, false);
  (void)askRevert(chosen, name);  // a refusal leaves the edit as it is
}

// The editor writes this file, not the command table, so without an editor nothing is written even
// after a file was chosen.
void CommandEditorOption::exportKeys() {
  FileTypeInfo type;
  GetCommandTable()->getKeyFileType(type);
  ObjectReference<IFileSelector> selector = selectorFor(type);
  if (!selector) return;
  String proposed = rootTitle();
  selector->setFileName(proposed.data());
  Url chosen;
  if (!selector->run(IFileSelector::kSaveFile) || !chosenUrl(*selector, chosen) || !editor_) return;
  FileLocation location;
  Url::toLocation(chosen, location);
  if (!editor_->exportKeys(location)) alertSaveFailed(chosen);  // any old file stays
}

// Offers the HTML type alone, but the extension of the chosen name decides the format: a name with
// the text type's extension is written as plain text, and one that fits neither type is refused
// and raises the alert.
void CommandEditorOption::exportText() {
  FileTypeInfo type;
  if (!GetFileTypeRegistry()->getFileTypeByCode(kHtmlFileType, type)) return;
  ObjectReference<IFileSelector> selector = selectorFor(type);
  if (!selector) return;
  String proposed = getKeyCommandsTitle();
  selector->setFileName(proposed.data());
  Url chosen;
  if (!selector->run(IFileSelector::kSaveFile) || !chosenUrl(*selector, chosen)) return;
  // Without an editor the export holds no assignments.
  if (!exportKeyCommandsAsHtml(chosen, editor_ ? editor_->getCommandList() : nullptr)) {
    alertSaveFailed(chosen);
    return;
  }
  // Reached after a successful write, so the shell is handed a document that exists.
  String text;
  chosen.getUrl(text, false);
  SystemShell::instance().openUrl(toUtf8(text));
}

IUnknown* CommandEditorOption::createView(const CString& name, const Variant& data, const Rect& bounds) {
  if (name == kEditorView) {
    // The editor keeps its own hold on the view; retainOf adds the reference that the caller must
    // release.
    INativeView* view = editor_ ? editor_->getView() : nullptr;
    return view ? retainOf(static_cast<IUnknown*>(view)) : nullptr;
  }
  return CommandOption::createView(name, data, bounds);
}
