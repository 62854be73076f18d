/*
 * Creates the menu by class id and hands its reference to the caller.
 */
#include "appshell/application/popupmenufactory.h"

#include "appshell/views/guiobject.h"
#include "platform/gui/menus/imenu.h"

IMenu* createPopupMenu() { return createGuiObject<IMenu>(kPopupMenuClassId).detach(); }
