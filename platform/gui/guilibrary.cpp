#include "platform/gui/guilibrary.h"

#include "platform/gui/alert.h"
#include "platform/gui/menus/menu.h"
#include "platform/gui/menus/menubar.h"

void GuiLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  Alert::registerClass();
  Menu::registerClass();
  MenuBar::registerClass();
}
