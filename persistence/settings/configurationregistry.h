#pragma once
// The configuration registry: values addressed by a section name and a key,
// held in memory only (in a settings store that never touches a file).
// Every change is signalled at once to the registry's observers as "changed"
// with the section and the key as string arguments.
//
// Values come from "Configuration" elements of XML documents (see
// Configuration::Loader) and from the configuration component; the XML
// reader's "defined" condition reads XML.Parsers/definitions.

#include <cstdint>

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "persistence/settings/iconfigurationregistry.h"

class XmlSettings;

namespace Configuration {

class Registry : public Object, public IConfigurationRegistry {
  DECLARE_CLASS(Registry, Object)
 public:
  /// An empty registry with a store of its own.
  Registry();
  /// A registry with its own store holding a copy of other's values.
  Registry(const Registry& other);
  /// Signals "destroyed" at once, forgets itself as the process-wide
  /// registry when it is that one, and releases the store.
  ~Registry() override;

  /// The process-wide registry, made on first use and kept by the class
  /// registry as a singleton. Lent.
  static Registry* instance();
  /// The process-wide registry when it exists (lent), else null; never
  /// makes one (for observers that leave during shutdown).
  static Registry* existingInstance();

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IConfigurationRegistry
  void setValue(const char* section, const char* key, const Variant& value) override;
  bool getValue(Variant& out, const char* section, const char* key) override;

  /// "getValue"(section, key): the value (empty when none); handled either way.
  bool invokeMethod(Variant& result, IMessage& message) override;

 private:
  ObjectReference<XmlSettings> store_;
};

/// "major.minor" of a version record {major, minor, revision, build}.
String formatShortVersion(const uint32_t (&version)[4]);

}  // namespace Configuration
