#include "dsp/dsplibrary.h"

#include "core/object/classregistry.h"
#include "dsp/formatters/mediaformatters.h"
#include "dsp/meters/meterdisplaymodel.h"

void DspLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  registerClasses(ClassRegistry::instance());
  MediaFormatters::registerFormatters();
}

void DspLibrary::registerClasses(ClassRegistry& registry) { registry.registerClass(MeterDisplayModel::kClassInfo); }
