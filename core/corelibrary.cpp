#include "core/corelibrary.h"

#include <cstdlib>

#include "core/classregistry.h"
#include "core/containerclasses.h"
#include "core/message.h"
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
  std::atexit(&destroyRegistryAtExit);
}
