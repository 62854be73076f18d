#include "appshell/appshelllibrary.h"

#include "appshell/application/application.h"
#include "appshell/lists/listviewitem.h"
#include "appshell/lists/listviewitemexporter.h"
#include "appshell/lists/listviewmodel.h"
#include "appshell/options/commandeditoroption.h"
#include "appshell/options/commandschemeoption.h"
#include "appshell/options/useroptionmanager.h"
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
  ClassRegistry::instance().addTerminator(&UserOptionManager::terminate, UserOptionManager::kTerminatorOrder);
  Application::registerCommands();
}

// Classes that skins and scripts make by name: the application, the base of
// the custom views, and the list models and their rows. The platform
// specifics, the debug menu and the script error reporter are made by the
// application itself, never by name, so they are not entered.
void AppShellLibrary::registerClasses(ClassRegistry& registry) {
  registry.registerClass(Application::kClassInfo);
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
