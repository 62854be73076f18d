/*
 * Keeps the page lists in a row whose first entry is the default list, and shows them all in one
 * dialog run. The constructor creates that entry and loads its state from the settings section,
 * while terminate writes the state back and empties the list. Lookups and the test for pages go
 * through the lists in the order they were added.
 */
#include "appshell/options/useroptionmanager.h"

#include <algorithm>

#include "appshell/options/useroptionpagereader.h"
#include "appshell/views/guiobject.h"
#include "core/attributes/attributes.h"
#include "core/object/classregistry.h"
#include "core/object/translatedstring.h"
#include "core/storage/storage.h"
#include "persistence/settings/xmlsettings.h"
#include "platform/gui/services/ioptionsdialog.h"
#include "platform/gui/services/optionsdialog.h"

DEFINE_CLASS_ABSTRACT(UserOptionManager, Object, "UserOptionManager");

namespace {

const TranslatedString kOptions("UserOption", "Options");
const String kSection(u"UserOptions");

UserOptionManager* gManager = nullptr;

}  // namespace

UserOptionManager& UserOptionManager::instance() {
  if (!gManager) {
    gManager = new UserOptionManager;
    // The registry takes over the reference from the creation, while gManager stays a plain
    // pointer that the destructor clears.
    ClassRegistry::instance().keepUntilExit(adoptReference(gManager->asUnknown()));
  }
  return *gManager;
}

bool UserOptionManager::exists() { return gManager != nullptr; }

void UserOptionManager::terminate() {
  if (!gManager) return;
  gManager->saveSettings();
  gManager->getDefaultList().removeAllOptions();
}

UserOptionManager::UserOptionManager() {
  // Must come before the load, because getDefaultList reads the front of lists_. The empty name
  // makes the list take its default name.
  lists_.push_back(makeObject<UserOptionList>(String(), kOptions.getText()));
  Storage storage(XmlSettings::instance().getSectionAttributes(kSection));
  (void)getDefaultList().load(storage);  // a list loads whatever it finds
}

UserOptionManager::~UserOptionManager() {
  // A manager made apart from instance() leaves the global pointer alone.
  if (gManager == this) gManager = nullptr;
}

bool UserOptionManager::addList(UserOptionList* list) {
  // Compares the objects themselves, so two different lists with equal names are both accepted.
  if (!list || std::find(lists_.begin(), lists_.end(), list) != lists_.end()) return false;
  lists_.emplace_back(list);
  return true;
}

void UserOptionManager::saveSettings() const {
  Storage storage(XmlSettings::instance().getSectionAttributes(kSection));
  (void)getDefaultList().save(storage);  // a list always saves
}

bool UserOptionManager::hasPages() const {
  return std::any_of(lists_.begin(), lists_.end(),
                     [](const ObjectReference<UserOptionList>& l) { return l->hasOptions(); });
}

IUserOption* UserOptionManager::findOption(const String& name, IUserOptionList** list) const {
  for (const ObjectReference<UserOptionList>& l : lists_) {
    if (IUserOption* page = l->findOption(name)) {
      if (list) *list = l.get();
      return page;
    }
  }
  return nullptr;
}

bool UserOptionManager::runDialog(IUserOptionList* list, IUserOption* page) {
  ObjectReference<IOptionsDialog> dialog = createGuiObject<IOptionsDialog>(IOptionsDialog::kClassId);
  if (!dialog) return false;

  std::vector<IUserOptionList*> shown;
  for (const ObjectReference<UserOptionList>& l : lists_) shown.push_back(l.get());
  const bool anyPage = hasPages();
  IUserOptionList* target = list ? list : &getDefaultList();
  auto at = std::find(shown.begin(), shown.end(), target);
  bool goOn = anyPage;
  if (at == shown.end()) {
    shown.push_back(target);
    // For a list not held here its own pages count as well. If the manager has just an empty
    // default list and target has 2 pages, anyPage is false, goOn becomes true and the dialog gets
    // 2 lists with index 1 selected.
    goOn = target->countOptions() > 0 || anyPage;
    // push_back may move the storage and invalidate at, so the position is taken anew.
    at = shown.end() - 1;
  }
  if (!goOn) return false;

  if (page) target->setLastSelected(page->getName());
  OptionsDialog::setPageReader(&UserOptionPageReader::instance());  // a display's dialog reads our lists with it
  std::vector<IUnknown*> lists(shown.begin(), shown.end());
  dialog->run(lists.data(), static_cast<int32_t>(lists.size()), static_cast<int32_t>(at - shown.begin()));
  Settings::requestAutoSave();
  return true;
}
