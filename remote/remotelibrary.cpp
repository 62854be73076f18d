#include "remote/remotelibrary.h"

#include "base/formatters/deviceformats.h"
#include "core/object/classregistry.h"
#include "persistence/persistencelibrary.h"
#include "persistence/urls/url.h"
#include "protocol/protocollibrary.h"
#include "remote/builder/universalcomponentbuilder.h"
#include "remote/components/deepcomponentalias.h"

void RemoteLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  PersistenceLibrary::registerLibrary();
  // The device client checks the protocol's records before it reads them.
  (void)ProtocolLibrary::registerLibrary();
  registerClasses(ClassRegistry::instance());
  registerFormatters(Core::FormatterRegistryList::instance());
}

// The deep alias, which the object model lists among the classes made by
// name (a plug-in component is wrapped in one). The builders, the
// device-side components, the client root and the message lists are made by
// the client code and the component model's builder from their class
// records, never by name (a message read from a device re-creates no typed
// object), so they are not entered.
void RemoteLibrary::registerClasses(ClassRegistry& registry) { registry.registerClass(DeepComponentAlias::kClassInfo); }

bool RemoteLibrary::registerFormatters(Core::FormatterRegistryList& list) {
  return Korvalis::ZEL::Format::registerDeviceFormats(list);
}

bool RemoteLibrary::loadComponentModel() {
  return UniversalComponentBuilder::instance().loadModel(ResourceUrl(kComponentModel));
}
