#pragma once

#include "base/containers/vector.h"
#include "core/containers/objectlist.h"
#include "core/object/classinfo.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "core/text/cstring.h"
#include "params/components/componentfactoryentry.h"

/// Component classes by name, for builders that make components from
/// templates naming their class. Names are matched byte for byte in
/// registration order (the first registration of a name wins); names
/// without an entry are offered to the fallback factories in order.
///
/// One per process (instance(), kept by the class registry until exit).
/// Owns its entries. GUI thread only.
class ComponentFactoryRegistry : public Object, public Singleton<ComponentFactoryRegistry> {
 public:
  using CreateFunction = ComponentFactoryEntry::CreateFunction;

  ComponentFactoryRegistry();

  /// Appends an entry for name (copied). Duplicates are accepted. False,
  /// nothing changed, for a null function or when memory runs out.
  [[nodiscard]] bool addFactory(const CString& name, CreateFunction create);
  /// The same for a class record's factory.
  [[nodiscard]] bool addFactory(const CString& name, ClassInfo::Factory factory);
  /// The first entry named name (lent), or null.
  ComponentFactoryEntry* findFactory(const CString& name) const;
  /// A new component or null: null for an empty name; the entry's answer
  /// when name has one; otherwise the first object a fallback factory makes.
  [[nodiscard]] ObjectReference<Object> createComponent(const CString& name, IUnknown* context) const;

  /// Appends a factory asked, in order, for names without an entry (none is
  /// registered by the system). False for null or when memory runs out.
  [[nodiscard]] bool addFallbackFactory(CreateFunction create);

  int32_t countFactories() const { return factories_.count(); }

 private:
  [[nodiscard]] bool append(ObjectReference<ComponentFactoryEntry> entry);

  ObjectList factories_;
  Core::Vector<CreateFunction> fallbacks_;
};
