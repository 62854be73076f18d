#include "appshell/views/guiobject.h"

#include "platform/gui/services/helpmanager.h"

void showHelpTip() {
  // The tip does its work while it is made; nothing keeps it.
  ObjectReference<IUnknown> tip =
      createGuiObject<IUnknown>(HelpManager::kHelpTipClassId, HelpManager::kHelpTipInterfaceId);
}
