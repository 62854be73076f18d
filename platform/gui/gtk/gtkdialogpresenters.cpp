/*
 * Installs GTK presenters for file selection, text entry, progress and options, all given the same
 * parent source, for as long as the object lives.
 */
#include "platform/gui/gtk/gtkdialogpresenters.h"

#include "platform/gui/services/fileselector.h"
#include "platform/gui/services/optionsdialog.h"
#include "platform/gui/services/progresswindow.h"
#include "platform/gui/services/textentry.h"

GtkDialogPresenters::GtkDialogPresenters(const std::function<GtkWindow*()>& parent)
    : files_(parent), texts_(parent), progress_(parent), options_(parent) {
  FileSelector::setPresenter(&files_);
  TextEntry::setPresenter(&texts_);
  ProgressWindow::setPresenter(&progress_);
  OptionsDialog::setPresenter(&options_);
}

GtkDialogPresenters::~GtkDialogPresenters() {
  // The services hold pointers to this object's members, so these are withdrawn before the members
  // are destroyed.
  FileSelector::setPresenter(nullptr);
  TextEntry::setPresenter(nullptr);
  ProgressWindow::setPresenter(nullptr);
  OptionsDialog::setPresenter(nullptr);
}
