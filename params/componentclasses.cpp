/*
 * Enters the parameter classes, one initializer and the unit formatters into the registries that
 * the rest of the program looks them up in. registerLibrary runs the three steps on the
 * process-wide registries, while the steps themselves work on whichever registry they are handed.
 */
#include "params/componentclasses.h"

#include "core/classregistry.h"
#include "core/portable/formatterregistrylist.h"
#include "params/aliasparam.h"
#include "params/colorparam.h"
#include "params/commandparam.h"
#include "params/component.h"
#include "params/imageprovider.h"
#include "params/listparam.h"
#include "params/menuparam.h"
#include "params/multiparamproxyhandler.h"
#include "params/paletteparam.h"
#include "params/paramcontainer.h"
#include "params/scrollparam.h"
#include "params/unitformatters.h"

void ComponentClasses::registerLibrary() {
  static bool done = false;
  if (done) return;
  // Set before the steps run, so a call that comes back here from within one of them returns at
  // once.
  done = true;
  registerClasses(ClassRegistry::instance());
  registerInitializers(ClassRegistry::instance());
  registerFormatters(Core::FormatterRegistryList::instance());
}

// Has no guard of its own: unlike registerLibrary, a second direct call enters every class again.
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
  // Only the function's address is handed over; the method table is not built here.
  registry.addInitializer(&AliasParam::buildMethodTable, 0, "AliasParam");
}

void ComponentClasses::registerFormatters(Core::FormatterRegistryList& list) { UnitFormatters::registerAll(list); }
