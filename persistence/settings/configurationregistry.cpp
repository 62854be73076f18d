/*
 * Offers values by section and key on top of an XmlSettings store, with one attribute list per
 * section. setValue stores and then signals, and getValue reads from the same list, also when
 * called by message through invokeMethod. instance and the destructor maintain one shared pointer
 * to the process-wide registry, which existingInstance only reads.
 */
#include "persistence/settings/configurationregistry.h"

#include "core/attributes/attributes.h"
#include "core/object/classregistry.h"
#include "core/signals/message.h"
#include "persistence/settings/xmlsettings.h"

namespace {
constexpr MethodRow kRegistryMethods[] = {{"getValue", "section, key", "variant"}, {nullptr, nullptr, nullptr}};
Configuration::Registry* theInstance = nullptr;

String sectionPath(const char* section) { return String(section ? section : "", TextEncoding::ASCII); }
}  // namespace

namespace Configuration {

DEFINE_CLASS(Registry, Object, "Configuration::Registry", .methods = kRegistryMethods);

Registry::Registry() : store_(makeObject<XmlSettings>()) {}

Registry::Registry(const Registry& other)
    : Object(other),
      IConfigurationRegistry(),
      store_(adoptReference(static_cast<XmlSettings*>(other.store_->clone()))) {}

Registry::~Registry() {
  // Observers hear this while the store is still alive and, for the process-wide registry, while
  // existingInstance still returns it; the pointer is cleared only afterwards.
  Message destroyed{CString(Signals::kDestroyed)};
  signal(destroyed);
  if (theInstance == this) theInstance = nullptr;
}

Registry* Registry::instance() {
  if (!theInstance) {
    theInstance = new Registry;
    // The class registry takes over the reference that came with new, so theInstance is a plain
    // pointer that the destructor has to reset.
    ClassRegistry::instance().addSingleton(adoptReference(theInstance->asUnknown()));
  }
  return theInstance;
}

Registry* Registry::existingInstance() { return theInstance; }

tresult Registry::queryInterface(const UID& iid, void** out) {
  return provideInterface<IConfigurationRegistry>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void Registry::setValue(const char* section, const char* key, const Variant& value) {
  Attributes& list = store_->getSectionAttributes(sectionPath(section));
  // The value must be in place before the signal, because an observer may read it back in its
  // handler, as ConfigurationComponent does.
  list.setAttribute(CString(key), value, IAttributeList::kClone);
  Message changed{CString(Signals::kChanged), Variant(sectionPath(section)), Variant(sectionPath(key))};
  signal(changed);
}

bool Registry::getValue(Variant& out, const char* section, const char* key) {
  out.clear();
  Attributes& list = store_->getSectionAttributes(sectionPath(section));
  return list.getAttribute(out, CString(key));
}

bool Registry::invokeMethod(Variant& result, IMessage& message) {
  if (message.getID() == "getValue") {
    CString section(message.getArg(0).asString(), TextEncoding::ASCII);
    CString key(message.getArg(1).asString(), TextEncoding::ASCII);
    getValue(result, section.str(), key.str());
    result.share();
    return true;
  }
  return Object::invokeMethod(result, message);
}

// {3, 1, 4, 159} gives "3.1"; the last two numbers are not used.
String formatShortVersion(const uint32_t (&version)[4]) {
  String text;
  text.appendInt64(version[0]);
  text.appendChars(u".");
  text.appendInt64(version[1]);
  return text;
}

}  // namespace Configuration
