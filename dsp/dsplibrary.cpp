#include "dsp/dsplibrary.h"

#include "appshell/appshelllibrary.h"
#include "core/object/classregistry.h"
#include "dsp/crossover/xovercomponent.h"
#include "dsp/displays/dynamicscurvedisplay.h"
#include "dsp/displays/paramdisplay.h"
#include "dsp/displays/parameqcurvedisplay.h"
#include "dsp/displays/xoverdisplay.h"
#include "dsp/dynamics/dynamicscomponent.h"
#include "dsp/eq/eqcomponent.h"
#include "dsp/formatters/mediaformatters.h"
#include "dsp/geq/geqbanddisplay.h"
#include "dsp/geq/geqcurvedisplay.h"
#include "dsp/geq/geqdisplay.h"
#include "dsp/meterviews/levelmeterdisplay.h"
#include "dsp/meterviews/levelmeterscale.h"
#include "params/components/componentfactoryregistry.h"
#include "remote/remotelibrary.h"

void DspLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  AppShellLibrary::registerLibrary();
  RemoteLibrary::registerLibrary();
  registerClasses(ClassRegistry::instance());
  registerComponents(*ComponentFactoryRegistry::instance());
  DynamicsComponent::setViewMaker(&DynamicsCurveDisplay::makeView);
  EQComponent::setViewMaker(&ParamEqCurveDisplay::makeView);
  MediaFormatters::registerFormatters();
}

// The views, which skins and scripts make by class name. The meter display
// model is made by its views' owners from its class record, and the
// sonogram's time axis by its painter, never by name, so they are not
// entered.
void DspLibrary::registerClasses(ClassRegistry& registry) {
  const ClassInfo* const classes[] = {
      &ParamDisplay::kClassInfo,      &XOverDisplay::kClassInfo,    &DynamicsCurveDisplay::kClassInfo,
      &LevelMeterDisplay::kClassInfo, &LevelMeterScale::kClassInfo, &GEQDisplay::kClassInfo,
      &GEQCurveDisplay::kClassInfo,   &GEQBandDisplay::kClassInfo,  &ParamEqCurveDisplay::kClassInfo};
  for (const ClassInfo* c : classes) registry.registerClass(*c);
}

// The component model names these classes in its templates; the builder
// makes them through the component factory registry by those names, which
// is why they are entered there (and not in the class registry: no document
// or script makes a DSP component by name).
bool DspLibrary::registerComponents(ComponentFactoryRegistry& registry) {
  const ClassInfo* const classes[] = {&XOverComponent::kClassInfo, &DynamicsComponent::kClassInfo,
                                      &EQComponent::kClassInfo};
  bool all = true;
  for (const ClassInfo* c : classes) all = registry.addFactory(CString(c->getName()), c->getFactory()) && all;
  return all;
}
