/*
 * Builds the language and scheme parameters that key command pages share and keeps them current.
 * The constructor fills the scheme menu once, from the built-in command file and a list in the
 * resources, and later lookups go through the parameter by its tag. Messages arrive in notify: a
 * language change updates one parameter, and a request to extend the scheme menu is passed to
 * extendSchemeMenu, which derived pages override.
 */
#include "appshell/options/commandoption.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/menuparam.h"
#include "persistence/archives/xmlarchive.h"
#include "persistence/dictionaries/stringdictionary.h"
#include "persistence/urls/urlwithtitle.h"
#include "platform/gui/menus/imenu.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/locale/localemanager.h"

DEFINE_CLASS(CommandOption, UserOption, "CommandOption");

namespace {

constexpr const char* kLocaleChannel = "Orvo.Locales";

String rootTitle() {
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  return root.getTitle().isEmpty() ? root.getName() : root.getTitle();
}

// The entry is an object in a Variant, so the menu can show its title while getScheme gets the
// location back from the same entry.
void appendScheme(MenuParam& param, const IUrl& location, const String& title) {
  auto scheme = makeObject<UrlWithTitle>(location, title);
  Variant value;
  value.setObject(static_cast<IObject*>(scheme.get()));
  // Must come before the append: the local reference to the scheme ends with this function, and
  // the menu's entry has to outlive it.
  value.share();
  param.appendValue(value);
}

// The scheme list: a dictionary (title -> location of a command file);
// empty when it is missing or does not read.
ObjectReference<StringDictionary> readSchemeList() {
  auto list = makeObject<StringDictionary>();
  FileLocation location;
  Url::toLocation(ResourceUrl("commandschemes.xml"), location);
  auto stream = adoptReference(GetFileSystem()->openStream(location, kOpenRead));
  if (!stream) return list;
  auto attributes = makeObject<Attributes>();
  XmlArchive archive(stream.get());
  // The dictionary's persistent class name is the name under which the archive looks for the list.
  if (!archive.loadAttributes(CString(StringDictionary::kClassInfo.getPersistentName()), *attributes)) return list;
  Storage storage(*attributes);
  // A failed load may have left some entries behind; clearing them makes a damaged list count as
  // empty.
  if (!list->load(storage)) list->removeAll();
  return list;
}

}  // namespace

// The parameters must exist before addSchemes, which fetches the scheme menu by its tag and uses
// it without a null check.
CommandOption::CommandOption(const String& name) : UserOption(name, String()), localeSink_(kLocaleChannel) {
  (void)localeSink_.setObserver(asObserver());
  localeSink_.enable(true);
  IParameter* language = getParams().addString(CString("language"), kLanguageTag);
  language->setValue(Variant(String(GetLocaleManager()->getLanguage())), false);
  getParams().addMenu(CString("scheme"), kSchemeTag);
  addSchemes();
}

// The parameters come with the base copy, so addSchemes is not called again; it would append every
// scheme a second time.
CommandOption::CommandOption(const CommandOption& other) : UserOption(other), localeSink_(kLocaleChannel) {
  (void)localeSink_.setObserver(asObserver());
  localeSink_.enable(true);
}

// Stops the language signals before the sink and the rest of the page are destroyed.
CommandOption::~CommandOption() { localeSink_.enable(false); }

void CommandOption::addSchemes() {
  MenuParam& param = *getSchemeParam();
  // Added first and without a file check, so index 0 exists whatever the list holds.
  appendScheme(param, ResourceUrl("commands.xml"), rootTitle());
  ObjectReference<StringDictionary> list = readSchemeList();
  for (int32_t i = 0, n = list->countEntries(); i < n; ++i) {
    Url location(list->valueAt(i));
    FileLocation file;
    Url::toLocation(location, file);
    // Skipped entries leave no gap. With three list entries of which the second has no file, the
    // menu holds the built-in scheme at 0, the first entry at 1 and the third at 2, so a menu
    // index is not a dictionary index.
    if (GetFileSystem()->fileExists(file)) appendScheme(param, location, list->keyAt(i));
  }
}

MenuParam* CommandOption::getSchemeParam() const {
  return unknownCast<MenuParam>(getParams().findParameterByTag(kSchemeTag));
}

int32_t CommandOption::countSchemes() const { return getSchemeParam()->countEntries(); }

// The pointer outlives the local value because the menu's entry still holds the scheme; callers
// must not release it.
UrlWithTitle* CommandOption::getScheme(int32_t index) const {
  Variant value;
  getSchemeParam()->getValueAt(value, index);
  return unknownCast<UrlWithTitle>(value.asObject());
}

// The subject is cast first so that two MenuParam pointers are compared, not addresses of
// different interfaces.
bool CommandOption::isSchemeParam(ISubject* subject) const {
  return subject && unknownCast<MenuParam>(subject) == getSchemeParam();
}

void CommandOption::extendSchemeMenu(IMenu*) {}

void CommandOption::notify(ISubject* subject, IMessage& message) {
  const CString& id = message.getID();
  if (id == "InputLanguageChanged") {
    getParams().findParameterByTag(kLanguageTag)->setValue(Variant(String(GetLocaleManager()->getLanguage())), false);
    return;
  }
  if (id == "extendMenu" && isSchemeParam(subject)) {
    // An argument that is no menu is dropped here and does not reach the base class.
    if (auto menu = queryReference<IMenu>(message.getArg(0).asObject())) extendSchemeMenu(menu.get());
    return;
  }
  UserOption::notify(subject, message);
}
