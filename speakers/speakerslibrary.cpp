#include "speakers/speakerslibrary.h"

#include "core/object/classregistry.h"
#include "dsp/crossover/xovercomponent.h"
#include "dsp/dynamics/dynamicscomponent.h"
#include "dsp/eq/eqcomponent.h"
#include "params/components/componentfactoryregistry.h"
#include "speakers/app/speakerapp.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/firmware/firmwareupdatecomponent.h"
#include "speakers/wifi/networksetupmanager.h"

void SpeakersLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  registerClasses(ClassRegistry::instance());
  SpeakerApp::registerCommands();
  NetworkSetupManager::registerCommands();
  FirmwareUpdateComponent::registerInitializer();
}

void SpeakersLibrary::registerClasses(ClassRegistry& registry) {
  const ClassInfo* const classes[] = {&SpeakerApp::kClassInfo, &SpeakerRootComponent::kClassInfo,
                                      &QVSpeakerComponent::kClassInfo, &DovrinSpeakerComponent::kClassInfo};
  for (const ClassInfo* c : classes) registry.registerClass(*c);
}

// In the order the application registers them: XOverComponent,
// LimiterComponent, DovrinEqComponent, DovrinGroupEqComponent,
// DynamicsComponent, InputComponent, OutputComponent,
// MultiLimiterComponent, VemlaEqComponent, EqCompositeComponent,
// EQComponent. The speaker block and EQ classes join as they are built.
bool SpeakersLibrary::registerComponents(ComponentFactoryRegistry& registry) {
  const ClassInfo* const classes[] = {&XOverComponent::kClassInfo, &DynamicsComponent::kClassInfo,
                                      &EQComponent::kClassInfo};
  bool all = true;
  for (const ClassInfo* c : classes) all = registry.addFactory(CString(c->getName()), c->getFactory()) && all;
  return all;
}
