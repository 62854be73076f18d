#include "remote/remotelibrary.h"

#include "base/formatters/deviceformats.h"
#include "core/object/classregistry.h"
#include "persistence/urls/url.h"
#include "protocol/protocollibrary.h"
#include "remote/builder/universalcomponentbuilder.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/components/deepcomponentalias.h"
#include "remote/components/remotecomponent.h"
#include "remote/protocol/messageattributes.h"

void RemoteLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  // The device client checks the protocol's records before it reads them.
  (void)ProtocolLibrary::registerLibrary();
  registerClasses(ClassRegistry::instance());
  registerFormatters(Core::FormatterRegistryList::instance());
}

void RemoteLibrary::registerClasses(ClassRegistry& registry) {
  registry.registerClass(ComponentBuilder::kClassInfo);
  registry.registerClass(UniversalComponentBuilder::kClassInfo);
  registry.registerClass(UniversalComponent::kClassInfo);
  registry.registerClass(RemoteComponent::kClassInfo);
  registry.registerClass(ComponentAlias::kClassInfo);
  registry.registerClass(DeepComponentAlias::kClassInfo);
  registry.registerClass(ClientRootComponent::kClassInfo);
  registry.registerClass(MessageAttributes::kClassInfo);
}

bool RemoteLibrary::registerFormatters(Core::FormatterRegistryList& list) {
  return Korvalis::ZEL::Format::registerDeviceFormats(list);
}

bool RemoteLibrary::loadComponentModel() {
  return UniversalComponentBuilder::instance().loadModel(ResourceUrl(kComponentModel));
}
