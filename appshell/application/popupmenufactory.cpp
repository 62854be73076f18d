#include "appshell/application/popupmenufactory.h"

#include "platform/gui/menus/imenu.h"
#include "platform/system/files/pluginmanager.h"

IMenu* createPopupMenu() {
  IMenu* menu = nullptr;
  if (GetPlugInManager()->createInstance(kPopupMenuClassId, IMenu::iid, reinterpret_cast<void**>(&menu)) != kResultOk)
    return nullptr;
  return menu;
}
