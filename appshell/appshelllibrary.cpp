#include "appshell/appshelllibrary.h"

#include "appshell/application/application.h"
#include "appshell/application/debugmenucomponent.h"
#include "appshell/application/iosapplicationspecifics.h"
#include "appshell/application/macosapplicationspecifics.h"
#include "appshell/application/scripterrorreporter.h"
#include "appshell/application/win32applicationspecifics.h"
#include "core/object/classregistry.h"

void AppShellLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  registerClasses(ClassRegistry::instance());
  Application::registerCommands();
}

void AppShellLibrary::registerClasses(ClassRegistry& registry) {
  registry.registerClass(Application::kClassInfo);
  registry.registerClass(ApplicationSpecifics::kClassInfo);
  registry.registerClass(Win32ApplicationSpecifics::kClassInfo);
  registry.registerClass(MacOSApplicationSpecifics::kClassInfo);
  registry.registerClass(IosApplicationSpecifics::kClassInfo);
  registry.registerClass(DebugMenuComponent::kClassInfo);
  registry.registerClass(ScriptErrorReporter::kClassInfo);
}
