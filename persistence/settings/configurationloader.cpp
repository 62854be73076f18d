/*
 * Turns loaded attributes into registry settings: once the base class has read them, each dotted
 * name is split and its value passed to the registry, which signals every one as a change.
 */
#include "persistence/settings/configurationloader.h"

#include "core/attributes/attribute.h"
#include "persistence/settings/configurationregistry.h"

DEFINE_CLASS(Configuration::Loader, PersistentAttributes, "Configuration::Loader", .persistentName = "Configuration");

namespace Configuration {

bool Loader::load(const Storage& storage) {
  if (!PersistentAttributes::load(storage)) return false;
  Registry* registry = Registry::instance();
  for (int32_t i = 0; i < countAttributes(); ++i) {
    Attribute* a = at(i);
    const CString& name = a->getName();
    const char* text = name.str();
    const char* dot = nullptr;
    // For "XML.Parsers.definitions" dot ends at offset 11, giving section "XML.Parsers" and key
    // "definitions".
    for (const char* p = text; *p; ++p)
      if (*p == '.') dot = p;
    if (!dot) continue;
    CString section = name.subString(0, static_cast<int32_t>(dot - text));
    CString key = name.subString(static_cast<int32_t>(dot - text) + 1);
    registry->setValue(section.str(), key.str(), a->getValue());
  }
  return true;
}

}  // namespace Configuration
