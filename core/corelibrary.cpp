/*
 * Brings the core up once per process: message factory, then class registry entries, then
 * formatters, and last the exit handler that destroys the registry.
 */
#include "core/corelibrary.h"

#include <cstdlib>

#include "core/boxed/boxedclasses.h"
#include "core/containers/containerclasses.h"
#include "core/formatters/systemformatters.h"
#include "core/object/classregistry.h"
#include "core/signals/message.h"
#include "platform/system/systemlibrary.h"

namespace {

IMessage* makeMessage(const char* id) { return new Message(CString(id)); }

void destroyRegistryAtExit() { ClassRegistry::destroyInstance(); }

}  // namespace

void CoreLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call made during registration returns at once instead of registering
  // twice.
  done = true;
  GetSignalHandler()->setMessageFactory(&makeMessage);
  ClassRegistry& registry = ClassRegistry::instance();
  registry.registerClass(Object::kClassInfo);  // the root a script names to make a bare object
  ContainerClasses::registerClasses(registry);
  BoxedClasses::registerClasses(registry);
  SystemFormatters::registerFormatters();
  std::atexit(&destroyRegistryAtExit);
}
