#include "core/corelibrary.h"

#include <cstdlib>

#include "core/boxedclasses.h"
#include "core/classregistry.h"
#include "core/containerclasses.h"
#include "core/message.h"
#include "core/systemformatters.h"
#include "platform/system/signalhandler.h"

namespace {

IMessage* makeMessage(const char* id) { return new Message(CString(id)); }

void destroyRegistryAtExit() { ClassRegistry::destroyInstance(); }

}  // namespace

void CoreLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  SignalHandler::instance().setMessageFactory(&makeMessage);
  ClassRegistry& registry = ClassRegistry::instance();
  registry.registerClass(Object::kClassInfo);
  ContainerClasses::registerClasses(registry);
  BoxedClasses::registerClasses(registry);
  SystemFormatters::registerFormatters();
  std::atexit(&destroyRegistryAtExit);
}
