#include "appshell/appshelllibrary.h"

#include "appshell/application/application.h"
#include "appshell/application/debugmenucomponent.h"
#include "appshell/application/iosapplicationspecifics.h"
#include "appshell/application/macosapplicationspecifics.h"
#include "appshell/application/scripterrorreporter.h"
#include "appshell/application/win32applicationspecifics.h"
#include "appshell/lists/listviewitem.h"
#include "appshell/lists/listviewitemexporter.h"
#include "appshell/lists/listviewmodel.h"
#include "appshell/views/usercontrol.h"
#include "core/object/classregistry.h"

void AppShellLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  registerClasses(ClassRegistry::instance());
  ClassRegistry::instance().addInitializer(&ListViewItemExporter::initialize, ListViewItemExporter::kOrder,
                                           ListViewItemExporter::kInitializerName);
  ClassRegistry::instance().addTerminator(&ListViewItemExporter::terminate, ListViewItemExporter::kOrder);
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
  registry.registerClass(UserControl::kClassInfo);
  registry.registerClass(ItemModel::kClassInfo);
  registry.registerClass(ListViewModel::kClassInfo);
  registry.registerClass(ListViewItem::kClassInfo);
}
