#include "appshell/options/useroption.h"

#include "core/signals/message.h"
#include "params/parameters/iparameter.h"

DEFINE_CLASS(UserOption, Component, "UserOption");

namespace {

IUserOptionItem* itemOf(Object* object) {
  IUserOptionItem* item = nullptr;
  if (object && object->queryInterface(IUserOptionItem::iid, reinterpret_cast<void**>(&item)) == kResultOk)
    item->release();  // lent: the page holds the object
  return item;
}

}  // namespace

UserOption::UserOption(const String& name, const String& title) : Component(name, title) {}

UserOption::UserOption(const UserOption& other)
    : Component(other), IUserOption(), formName_(other.formName_), modified_(other.modified_) {
  for (const ObjectReference<Object>& item : other.items_) {
    auto copy = ObjectReference<Object>::adopt(item->clone());
    if (copy) (void)addItem(copy.get());
  }
}

UserOption::~UserOption() {
  for (const ObjectReference<Object>& item : items_) removeObserverOf(item->asUnknown(), asObserver());
}

tresult UserOption::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IUserOption>(this, iid, out)) return kResultOk;
  return Component::queryInterface(iid, out);
}

bool UserOption::addItem(Object* item) {
  if (!itemOf(item)) return false;
  items_.emplace_back(item);
  addObserverOf(item->asUnknown(), asObserver());
  return true;
}

bool UserOption::hasChanges() const {
  if (modified_) return true;
  for (const ObjectReference<Object>& item : items_)
    if (itemOf(item.get())->isModified()) return true;
  return false;
}

bool UserOption::apply() {
  for (const ObjectReference<Object>& item : items_) {
    IUserOptionItem* edited = itemOf(item.get());
    if (edited->isModified()) edited->apply();
  }
  modified_ = false;
  return true;
}

void UserOption::open() {
  for (const ObjectReference<Object>& item : items_) itemOf(item.get())->reset();
  modified_ = false;
}

void UserOption::notify(ISubject* subject, IMessage& message) {
  if (message.getID() == "changed" && subject) {
    IParameter* parameter = nullptr;
    if (subject->queryInterface(IParameter::iid, reinterpret_cast<void**>(&parameter)) == kResultOk) {
      parameter->release();
      signalPageChanged();
      return;
    }
  }
  Component::notify(subject, message);
}

void UserOption::signalPageChanged() {
  Message changed(CString("changed"));
  signal(changed);
}
