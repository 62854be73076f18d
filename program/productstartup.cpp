#include "program/productstartup.h"

#include "core/object/classregistry.h"
#include "core/object/debug.h"
#include "dsp/dsplibrary.h"
#include "program/speakernetworkmanager.h"
#include "remote/remotelibrary.h"

namespace {

SpeakerNetworkManager* gManager = nullptr;  // lent: the class registry keeps it

}  // namespace

ProductSteps ProductStartup::steps() {
  ProductSteps steps;
  steps.registerLibraries = &ProductStartup::registerLibraries;
  steps.createProduct = &ProductStartup::createProduct;
  return steps;
}

void ProductStartup::registerLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
  RemoteLibrary::registerLibrary();
  DspLibrary::registerLibrary();
  ClassRegistry::instance().addInitializer(&ProductStartup::startDiscovery, kDiscoveryOrder, "Discovery");
  ClassRegistry::instance().addTerminator(&ProductStartup::stopDiscovery, kDiscoveryOrder);
}

void ProductStartup::createProduct() {
  (void)RemoteLibrary::loadComponentModel();  // reports its own failure
}

bool ProductStartup::startDiscovery() {
  if (gManager) return true;
  auto manager = makeObject<SpeakerNetworkManager>();
  gManager = manager.get();
  ClassRegistry::instance().addSingleton(ObjectReference<IUnknown>(gManager->asUnknown()));
  gManager->startDiscovery();
  if (!gManager->isStarted()) debugWarning("The network could not be started: no speakers will be found\n");
  return true;
}

void ProductStartup::stopDiscovery() {
  if (!gManager) return;
  gManager->stopDiscovery();
  gManager = nullptr;
}

SpeakerNetworkManager* ProductStartup::getNetworkManager() { return gManager; }
