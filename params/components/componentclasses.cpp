#include "params/components/componentclasses.h"

#include "base/formatters/formatterregistrylist.h"
#include "core/object/classregistry.h"
#include "params/components/component.h"
#include "params/components/paramcontainer.h"
#include "params/formatters/unitformatters.h"
#include "params/parameters/aliasparam.h"
#include "params/parameters/colorparam.h"
#include "params/parameters/commandparam.h"
#include "params/parameters/imageprovider.h"
#include "params/parameters/listparam.h"
#include "params/parameters/menuparam.h"
#include "params/parameters/multiparamproxyhandler.h"
#include "params/parameters/paletteparam.h"
#include "params/parameters/scrollparam.h"

void ComponentClasses::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  registerClasses(ClassRegistry::instance());
  registerInitializers(ClassRegistry::instance());
  registerFormatters(Core::FormatterRegistryList::instance());
}

void ComponentClasses::registerClasses(ClassRegistry& registry) {
  registry.registerClass(ListParam::kClassInfo);
  registry.registerClass(MenuParam::kClassInfo);
  registry.registerClass(PaletteParam::kClassInfo);
  registry.registerClass(CommandParam::kClassInfo);
  registry.registerClass(ScrollParam::kClassInfo);
  registry.registerClass(ColorParam::kClassInfo);
  registry.registerClass(ImageProvider::kClassInfo);
  registry.registerClass(AliasParam::kClassInfo);
  registry.registerClass(MultiParamProxyHandler::kClassInfo);
  registry.registerClass(ParamContainer::kClassInfo);
  registry.registerClass(Component::kClassInfo);
}

void ComponentClasses::registerInitializers(ClassRegistry& registry) {
  registry.addInitializer(&AliasParam::buildMethodTable, 0, "AliasParam");
}

void ComponentClasses::registerFormatters(Core::FormatterRegistryList& list) { UnitFormatters::registerAll(list); }
