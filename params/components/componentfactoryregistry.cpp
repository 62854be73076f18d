/*
 * Keeps component classes in registration order and makes components from them by name. Both
 * addFactory forms wrap their function in an entry and go through append, which hands the entry's
 * reference to the owning list. Creation looks for an entry first and turns to the fallback
 * factories only when the name has none.
 */
#include "params/components/componentfactoryregistry.h"

#include <new>

#include "core/object/objectreference.h"

ComponentFactoryRegistry::ComponentFactoryRegistry() { factories_.setOwnsElements(true); }

// A null entry here means its allocation failed. If the list cannot take the entry, the reference
// still held by the argument frees it on return.
bool ComponentFactoryRegistry::append(ObjectReference<ComponentFactoryEntry> entry) {
  if (!entry || !factories_.add(entry.get())) return false;
  entry.detach();  // the list's reference now
  return true;
}

bool ComponentFactoryRegistry::addFactory(const CString& name, CreateFunction create) {
  return create && append(adoptReference(new (std::nothrow) ComponentFactoryEntry(name, create)));
}

bool ComponentFactoryRegistry::addFactory(const CString& name, ClassInfo::Factory factory) {
  return factory && append(adoptReference(new (std::nothrow) ComponentFactoryEntry(name, factory)));
}

ComponentFactoryEntry* ComponentFactoryRegistry::findFactory(const CString& name) const {
  const int32_t n = factories_.count();
  for (int32_t i = 0; i < n; ++i) {
    auto* entry = static_cast<ComponentFactoryEntry*>(factories_.at(i));
    if (entry->getName() == name) return entry;
  }
  return nullptr;
}

ObjectReference<Object> ComponentFactoryRegistry::createComponent(const CString& name, IUnknown* context) const {
  if (name.isEmpty()) return nullptr;
  // An entry's null answer is final: the fallbacks are not asked.
  if (ComponentFactoryEntry* entry = findFactory(name)) return adoptReference(entry->create(name, context));
  for (CreateFunction fallback : fallbacks_)
    if (auto made = adoptReference(fallback(name, context, 0))) return made;
  return nullptr;
}

bool ComponentFactoryRegistry::addFallbackFactory(CreateFunction create) { return create && fallbacks_.add(create); }
