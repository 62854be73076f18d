#include "platform/gui/guilibrary.h"

#include "platform/gui/alert.h"

void GuiLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  Alert::registerClass();
}
