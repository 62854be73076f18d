#include "appshell/appshelllibrary.h"

#include "appshell/application/application.h"
#include "appshell/application/applicationspecifics.h"
#include "appshell/application/iosapplicationspecifics.h"
#include "appshell/application/macosapplicationspecifics.h"
#include "appshell/application/scripterrorreporter.h"
#include "appshell/application/win32applicationspecifics.h"
#include "appshell/lists/listviewitem.h"
#include "appshell/lists/listviewitemexporter.h"
#include "appshell/lists/listviewmodel.h"
#include "appshell/options/commandeditoroption.h"
#include "appshell/options/commandschemeoption.h"
#include "appshell/options/useroptionmanager.h"
#include "appshell/views/usercontrol.h"
#include "core/object/classregistry.h"
#include "persistence/persistencelibrary.h"
#include "platform/gui/guilibrary.h"
#include "resources/resourceslibrary.h"

void AppShellLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  ResourcesLibrary::registerLibrary();
  PersistenceLibrary::registerLibrary();
  GuiLibrary::registerLibrary();
  registerClasses(ClassRegistry::instance());
  ClassRegistry::instance().addInitializer(&ListViewItemExporter::initialize, ListViewItemExporter::kOrder,
                                           ListViewItemExporter::kInitializerName);
  ClassRegistry::instance().addTerminator(&ListViewItemExporter::terminate, ListViewItemExporter::kOrder);
  ClassRegistry::instance().addTerminator(&UserOptionManager::terminate, UserOptionManager::kTerminatorOrder);
  Application::registerCommands();
}

// Classes that skins and scripts make by name: the application, the base of
// the custom views, the list models and their rows, the platform specifics
// of every platform, and the script error reporter (the scripting engine
// makes it by name). The debug menu is made by the application itself,
// never by name, so it is not entered.
void AppShellLibrary::registerClasses(ClassRegistry& registry) {
  registry.registerClass(Application::kClassInfo);
  registry.registerClass(ApplicationSpecifics::kClassInfo);
  registry.registerClass(Win32ApplicationSpecifics::kClassInfo);
  registry.registerClass(MacOSApplicationSpecifics::kClassInfo);
  registry.registerClass(IosApplicationSpecifics::kClassInfo);
  registry.registerClass(ScriptErrorReporter::kClassInfo);
  registry.registerClass(UserControl::kClassInfo);
  registry.registerClass(ItemModel::kClassInfo);
  registry.registerClass(ListViewModel::kClassInfo);
  registry.registerClass(ListViewItem::kClassInfo);
  registry.registerClass(UserOption::kClassInfo);
  registry.registerClass(UserOptionList::kClassInfo);
  registry.registerClass(CommandOption::kClassInfo);
  registry.registerClass(CommandSchemeOption::kClassInfo);
  registry.registerClass(CommandEditorOption::kClassInfo);
}
