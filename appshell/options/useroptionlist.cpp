/*
 * Presents two sources of pages as one numbered list: the child components, then the extra pages
 * held by reference. getOption maps a number to its source, and findOption walks the same
 * numbering. The name of the page selected last is the state that load and save carry.
 */
#include "appshell/options/useroptionlist.h"

#include "appshell/options/useroption.h"
#include "core/attributes/attributes.h"
#include "core/storage/storage.h"

DEFINE_CLASS(UserOptionList, Component, "UserOptionList");

UserOptionList::UserOptionList(const String& name, const String& title)
    : Component(name.isEmpty() ? String(kDefaultName) : name, title) {}

UserOptionList::UserOptionList(const UserOptionList& other)
    : Component(other), IUserOptionList(), lastSelected_(other.lastSelected_), extraPages_(other.extraPages_) {}

tresult UserOptionList::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IUserOptionList>(this, iid, out)) return kResultOk;
  return Component::queryInterface(iid, out);
}

const String& UserOptionList::getTitle() const {
  return Component::getTitle().isEmpty() ? getName() : Component::getTitle();
}

int32_t UserOptionList::countOptions() const { return countChildren() + static_cast<int32_t>(extraPages_.size()); }

IUserOption* UserOptionList::getOption(int32_t index) const {
  if (index < 0) return nullptr;
  int32_t children = countChildren();
  if (index < children) {
    // A child that is not a UserOption still takes up a number and answers null, so callers must
    // check the result even for an index below countOptions.
    auto* page = unknownCast<UserOption>(getChild(index)->asUnknown());
    return page ? static_cast<IUserOption*>(page) : nullptr;
  }
  // With 3 children and 2 extra pages, index 4 becomes extra 1, the last one. Index 5 becomes
  // extra 2, which is out of range and gives null.
  size_t extra = static_cast<size_t>(index - children);
  return extra < extraPages_.size() ? extraPages_[extra].get() : nullptr;
}

bool UserOptionList::addExtraOption(IUserOption* page) {
  if (!page) return false;
  extraPages_.emplace_back(page);
  return true;
}

void UserOptionList::removeAllOptions() {
  removeAllChildren();
  extraPages_.clear();
}

IUserOption* UserOptionList::findOption(const String& name) const {
  for (int32_t i = 0, n = countOptions(); i < n; ++i) {
    IUserOption* page = getOption(i);
    // Of several pages with the same name the lowest number wins, so a child comes before an extra
    // page.
    if (page && page->getName() == name) return page;
  }
  return nullptr;
}

bool UserOptionList::load(const Storage& storage) {
  lastSelected_ = storage.getAttributes().getString(CString("lastSelected"));
  return true;
}

bool UserOptionList::save(Storage& storage) const {
  storage.getAttributes().setString(CString("lastSelected"), lastSelected_);
  return true;
}
