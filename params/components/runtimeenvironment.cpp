/*
 * Creates the root of the component tree and ties its life to the kernel. registerRuntime enters
 * an initializer and a terminator in the class registry; these start the root with itself as
 * context and later shut it down. publish puts the root in the object table, where the free
 * getHostAppInfo finds it by name and reads the identity from it. The application id must
 * therefore be set before publish. Commands from the GUI library are turned into messages and
 * handled as by any component.
 */
#include "params/components/runtimeenvironment.h"

#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "params/components/commandmsg.h"
#include "params/components/commandtarget.h"
#include "platform/gui/ialert.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/system/systemlibrary.h"

DEFINE_CLASS_ABSTRACT(RuntimeEnvironment, Component, "RuntimeEnvironment");

namespace {
constexpr const char* kHostApp = "hostapp";
constexpr int32_t kRuntimeOrder = 900;
}  // namespace

RuntimeEnvironment& RuntimeEnvironment::instance() {
  // Made on first use and kept for the process: every singleton component
  // hangs below it, and nothing may outlive it.
  struct Root : RuntimeEnvironment {};
  // The constructor is protected, so the local Root derives from the class to be able to make one.
  // A plain static pointer has no destructor, so nothing destroys the root at process exit.
  static RuntimeEnvironment* root = new Root;
  return *root;
}

RuntimeEnvironment::RuntimeEnvironment() : Component(String(u"root"), String()) {}

RuntimeEnvironment::~RuntimeEnvironment() { removeAllChildren(); }

void RuntimeEnvironment::registerRuntime() {
  static bool done = false;
  if (done) return;
  done = true;
  ClassRegistry::instance().addInitializer(&initializeRuntime, kRuntimeOrder, "Runtime");
  ClassRegistry::instance().addTerminator(&terminateRuntime, kRuntimeOrder);
}

bool RuntimeEnvironment::initializeRuntime() {
  RuntimeEnvironment& root = instance();
  return root.initialize(static_cast<IComponent*>(&root)) == kResultOk;
}

void RuntimeEnvironment::terminateRuntime() {
  RuntimeEnvironment& root = instance();
  // terminate runs while the children are still attached, so that it can reach them, and the
  // observers are told before the children are released.
  root.terminate();
  Message destroyed(Signals::kDestroyed);
  root.signal(destroyed);
  root.removeAllChildren();
}

tresult RuntimeEnvironment::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IHostAppInfoProvider>(this, iid, out) || provideInterface<ICommandTableHandler>(this, iid, out))
    return kResultOk;
  return Component::queryInterface(iid, out);
}

bool RuntimeEnvironment::publish() {
  // "hostapp" itself is refused as an id, because both entries below would then have the same
  // name.
  if (applicationID_.isEmpty() || applicationID_ == kHostApp) return false;
  IObject* scripting = static_cast<IObject*>(this);
  GetObjectTable()->registerObject(applicationID_.str(), scripting);
  GetObjectTable()->registerObject(kHostApp, scripting);
  return true;
}

void RuntimeEnvironment::unpublish() {
  IObjectTable* table = GetObjectTable();
  // The root has several IUnknown bases. Going through IObject yields the same pointer that
  // publish registered; another base would compare unequal and the entries would stay.
  IUnknown* scripting = static_cast<IObject*>(this);
  // An empty id is skipped, and a name that now belongs to another object is left alone.
  for (const char* name : {applicationID_.str(), kHostApp})
    if (*name && table->getObjectByName(name) == scripting) table->unregisterObject(name);
}

void RuntimeEnvironment::getHostAppInfo(HostAppInfo& info) {
  info.applicationID = String(applicationID_.str(), TextEncoding::ASCII);
  info.title = getTitle().isEmpty() ? getName() : getTitle();
  info.version = version_;
  info.company = company_;
}

bool RuntimeEnvironment::interpretCommand(const CommandDescription& command) {
  return Component::interpretCommand(CommandTarget::toMessage(command));
}

bool getHostAppInfo(HostAppInfo& info) {
  IObjectTable* table = GetObjectTable();
  IUnknown* host = table->getObjectByName(kHostApp);
  // The application publishes under its own id ("speakerapp"); that name
  // reaches the same object.
  if (!host) {
    const CString& id = RuntimeEnvironment::instance().getApplicationID();
    if (!id.isEmpty()) host = table->getObjectByName(id.str());
  }
  auto provider = queryReference<IHostAppInfoProvider>(host);
  if (!provider) return false;
  provider->getHostAppInfo(info);
  return true;
}

ObjectReference<IAlert> createAlert() {
  IAlert* alert = nullptr;
  if (GetPlugInManager()->createInstance(kAlertClassId, IAlert::iid, reinterpret_cast<void**>(&alert)) != kResultOk)
    return nullptr;
  return adoptReference(alert);
}
