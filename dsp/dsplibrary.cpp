#include "dsp/dsplibrary.h"

#include "core/object/classregistry.h"
#include "dsp/crossover/xovercomponent.h"
#include "dsp/dynamics/dynamicscomponent.h"
#include "dsp/eq/eqcomponent.h"
#include "dsp/formatters/mediaformatters.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "params/components/componentfactoryregistry.h"

void DspLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  registerClasses(ClassRegistry::instance());
  registerComponents(ComponentFactoryRegistry::instance());
  MediaFormatters::registerFormatters();
}

void DspLibrary::registerClasses(ClassRegistry& registry) { registry.registerClass(MeterDisplayModel::kClassInfo); }

bool DspLibrary::registerComponents(ComponentFactoryRegistry& registry) {
  const ClassInfo* const classes[] = {&XOverComponent::kClassInfo, &DynamicsComponent::kClassInfo,
                                      &EQComponent::kClassInfo};
  bool all = true;
  for (const ClassInfo* c : classes) all = registry.addFactory(CString(c->getName()), c->getFactory()) && all;
  return all;
}
