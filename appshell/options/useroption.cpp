/*
 * Holds one dialog page's settings as item objects and passes opening, the query for changes and
 * applying on to them. addItem admits just objects that offer IUserOptionItem, and the later loops
 * rely on this when they use the result of itemOf unchecked. The page's own modified flag stands
 * beside the items: it alone makes hasChanges true, and both open and apply clear it. Apart from
 * that, a parameter's "changed" message is turned into the page's own "changed" signal.
 */
#include "appshell/options/useroption.h"

#include <string>

#include "core/signals/message.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/itheme.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/themeimage.h"
#include "platform/gui/views/inativeview.h"
#include "platform/gui/views/nativeview.h"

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
    // The clone's first reference is adopted here and addItem takes one of its own, so the new
    // page ends up as holder. Going through addItem also makes the copy observe its clones and not
    // the originals.
    auto copy = ObjectReference<Object>::adopt(item->clone());
    if (copy) (void)addItem(copy.get());
  }
}

UserOption::~UserOption() {
  // Runs before items_ is destroyed, so each subject still exists while the page is taken off it.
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
      // The query just tests whether the sender is a parameter, so its reference is given back at
      // once. A parameter's change ends here and does not reach Component::notify.
      parameter->release();
      signalPageChanged();
      return;
    }
  }
  Component::notify(subject, message);
}

IImage* UserOption::getIcon() const {
  if (iconRead_) return icon_.get();
  auto theme = ObjectReference<ITheme>::adopt(queryInterfaceOf<ITheme>(getTheme()));
  if (!theme) return nullptr;  // asked again once there is a theme
  // Set before loading, so an image that cannot be loaded is remembered as null and not looked for
  // again.
  iconRead_ = true;
  const std::string name = "OptionIcon:" + std::string(CString(getName(), TextEncoding::UTF8).str());
  icon_ = ObjectReference<IImage>::adopt(loadThemeImage(theme.get(), name.c_str()));
  return icon_.get();
}

IUnknown* UserOption::createView(const CString& name, const Variant& data, const Rect& bounds) {
  if (name != "Options") return Component::createView(name, data, bounds);
  if (formName_.isEmpty()) return nullptr;
  NativeView* view = FormFactory::instance().createForm(formName_.str(), static_cast<IObject*>(this));
  return view ? static_cast<INativeView*>(view) : nullptr;
}

void UserOption::signalPageChanged() {
  Message changed(CString("changed"));
  signal(changed);
}
