#pragma once
// The dialog services on a display: while an object of this class lives,
// file selectors, text entries, progress windows and the Options dialog are
// shown as GTK windows (the presenters below, entered with their services);
// when it goes the services are headless again.
//
// Owns the presenters. One at a time; GUI thread only.

#include <gtk/gtk.h>

#include <functional>

#include "platform/gui/gtk/gtkfileselectorpresenter.h"
#include "platform/gui/gtk/gtkoptionspresenter.h"
#include "platform/gui/gtk/gtkprogresspresenter.h"
#include "platform/gui/gtk/gtktextentrypresenter.h"

class GtkDialogPresenters {
 public:
  /// parent answers the window the dialogs belong to (lent; may answer null).
  explicit GtkDialogPresenters(const std::function<GtkWindow*()>& parent);
  ~GtkDialogPresenters();
  GtkDialogPresenters(const GtkDialogPresenters&) = delete;
  GtkDialogPresenters& operator=(const GtkDialogPresenters&) = delete;

  GtkProgressPresenter& progress() { return progress_; }

 private:
  GtkFileSelectorPresenter files_;
  GtkTextEntryPresenter texts_;
  GtkProgressPresenter progress_;
  GtkOptionsPresenter options_;
};
