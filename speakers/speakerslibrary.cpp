/*
 * Makes the speaker classes known to the rest of the program in two separate steps.
 * registerLibrary runs once and sets up the DSP library, the classes created by name, the command
 * tables and the firmware initializer. registerComponents fills a factory registry given by the
 * caller; registerLibrary does not call it, so whoever loads the component model has to do so.
 */
#include "speakers/speakerslibrary.h"

#include "core/object/classregistry.h"
#include "dsp/crossover/xovercomponent.h"
#include "dsp/dsplibrary.h"
#include "dsp/dynamics/dynamicscomponent.h"
#include "dsp/eq/eqcomponent.h"
#include "params/components/componentfactoryregistry.h"
#include "speakers/app/speakerapp.h"
#include "speakers/blocks/geqcomponent.h"
#include "speakers/blocks/inputcomponent.h"
#include "speakers/blocks/limitercomponent.h"
#include "speakers/blocks/multilimitercomponent.h"
#include "speakers/blocks/outputcomponent.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/components/speakercommands.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/eq/dovringroupeqcomponent.h"
#include "speakers/eq/eqcompositecomponent.h"
#include "speakers/firmware/firmwareupdatecomponent.h"
#include "speakers/wifi/networksetupmanager.h"

void SpeakersLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call that comes back here during registration returns at once
  // instead of registering twice.
  done = true;
  // Comes first so that the DSP classes the speaker components build on are in place before
  // anything of this library.
  DspLibrary::registerLibrary();
  registerClasses(ClassRegistry::instance());
  SpeakerApp::registerCommands();
  SpeakerCommands::registerCommands();
  NetworkSetupManager::registerCommands();
  FirmwareUpdateComponent::registerInitializer();
}

void SpeakersLibrary::registerClasses(ClassRegistry& registry) {
  // The array is local, but its entries point to static class records, so what the registry
  // receives outlives this call.
  const ClassInfo* const classes[] = {&SpeakerApp::kClassInfo, &SpeakerRootComponent::kClassInfo,
                                      &QVSpeakerComponent::kClassInfo, &DovrinSpeakerComponent::kClassInfo,
                                      &GEQComponent::kClassInfo};
  for (const ClassInfo* c : classes) registry.registerClass(*c);
}

// In the order the application registers them. The four speaker EQ
// classes have no factory in their class records: the component model
// makes them only through this registry.
bool SpeakersLibrary::registerComponents(ComponentFactoryRegistry& registry) {
  // Each row pairs a class record with the factory for the same class. The key is taken from the
  // record, so a row whose halves differ would create the wrong component under that key. New rows
  // must respect the order, which is the order of registration.
  const struct {
    const ClassInfo* info;
    ClassInfo::Factory factory;
  } rows[] = {
      {&XOverComponent::kClassInfo, ClassInfo::factoryOf<XOverComponent>()},
      {&LimiterComponent::kClassInfo, ClassInfo::factoryOf<LimiterComponent>()},
      {&DovrinEqComponent::kClassInfo, ClassInfo::factoryOf<DovrinEqComponent>()},
      {&DovrinGroupEqComponent::kClassInfo, ClassInfo::factoryOf<DovrinGroupEqComponent>()},
      {&DynamicsComponent::kClassInfo, ClassInfo::factoryOf<DynamicsComponent>()},
      {&InputComponent::kClassInfo, ClassInfo::factoryOf<InputComponent>()},
      {&OutputComponent::kClassInfo, ClassInfo::factoryOf<OutputComponent>()},
      {&MultiLimiterComponent::kClassInfo, ClassInfo::factoryOf<MultiLimiterComponent>()},
      {&VemlaEqComponent::kClassInfo, ClassInfo::factoryOf<VemlaEqComponent>()},
      {&EqCompositeComponent::kClassInfo, ClassInfo::factoryOf<EqCompositeComponent>()},
      {&EQComponent::kClassInfo, ClassInfo::factoryOf<EQComponent>()},
  };
  bool all = true;
  // addFactory stands left of the && so that it runs for every row, whatever happened before. If
  // the third row fails, the remaining rows are still added and the result is false. Written the
  // other way round, the first failure would skip the rest.
  for (const auto& row : rows) all = registry.addFactory(CString(row.info->getKey()), row.factory) && all;
  return all;
}
