/*
 * Registers the GUI classes, from alerts, menus and views to dialogs and services, by calling the
 * static registration function of each in a fixed order. It does so once per process: a static
 * flag makes later calls return at once, so callers may call it again without registering anything
 * twice.
 */
#include "platform/gui/guilibrary.h"

#include "platform/gui/alert.h"
#include "platform/gui/items/columnlist.h"
#include "platform/gui/items/parampopup.h"
#include "platform/gui/menus/menu.h"
#include "platform/gui/menus/menubar.h"
#include "platform/gui/services/fileselector.h"
#include "platform/gui/services/headlessdialogbuilder.h"
#include "platform/gui/services/helpmanager.h"
#include "platform/gui/services/keycommandeditor.h"
#include "platform/gui/services/optionsdialog.h"
#include "platform/gui/services/progresswindow.h"
#include "platform/gui/services/textentry.h"
#include "platform/gui/views/dragoperation.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/sprite.h"
#include "platform/gui/views/touchfeedback.h"

void GuiLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a call that comes back here from inside one of them returns
  // instead of starting over.
  done = true;
  Alert::registerClass();
  Menu::registerClass();
  MenuBar::registerClass();
  NativeView::registerClass();
  Sprite::registerClass();
  DragOperation::registerClass();
  ColumnList::registerClass();
  ParamPopup::registerClass();
  TouchFeedback::registerClass();
  HelpManager::registerClasses();
  HeadlessDialogBuilder::registerClass();
  KeyCommandEditor::registerClass();
  FileSelector::registerClass();
  ProgressWindow::registerClasses();
  OptionsDialog::registerClass();
  TextEntry::registerClass();
}
