#include "params/components/componentclasses.h"

#include "base/formatters/formatterregistrylist.h"
#include "core/object/classregistry.h"
#include "params/components/component.h"
#include "params/formatters/unitformatters.h"
#include "params/parameters/aliasparam.h"
#include "params/parameters/colorparam.h"
#include "params/parameters/commandparam.h"
#include "params/parameters/imageprovider.h"
#include "params/parameters/listparam.h"
#include "params/parameters/menuparam.h"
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

// The special parameters are named by the component model like the plain
// ones (see ParamsLibrary::registerClasses); skins and scripts make plain
// components by name. A parameter container and the proxy handler are made
// only by their owners, so they are not entered.
void ComponentClasses::registerClasses(ClassRegistry& registry) {
  registry.registerClass(ListParam::kClassInfo);
  registry.registerClass(MenuParam::kClassInfo);
  registry.registerClass(PaletteParam::kClassInfo);
  registry.registerClass(CommandParam::kClassInfo);
  registry.registerClass(ScrollParam::kClassInfo);
  registry.registerClass(ColorParam::kClassInfo);
  registry.registerClass(ImageProvider::kClassInfo);
  registry.registerClass(AliasParam::kClassInfo);
  registry.registerClass(Component::kClassInfo);
}

void ComponentClasses::registerInitializers(ClassRegistry& registry) {
  registry.addInitializer(&AliasParam::buildMethodTable, 0, "AliasParam");
}

void ComponentClasses::registerFormatters(Core::FormatterRegistryList& list) { UnitFormatters::registerAll(list); }
