#pragma once
// File selectors as modal GTK windows around a GtkFileChooserWidget, in the
// mode the application asks (open an existing file, or name one to save),
// with one filter per file type it offers. A file activated in the list
// (double-click, Return) answers as the affirmative button does; saving over an existing file asks
// first (an alert: Yes replaces it). Named for tests: window
// "file-selector", "file-selector-chooser", "file-selector-ok",
// "file-selector-cancel".

#include <gtk/gtk.h>

#include <functional>

#include "platform/gui/services/ifileselectorpresenter.h"

class GtkFileSelectorPresenter final : public IFileSelectorPresenter {
 public:
  /// parent answers the window the selector belongs to (lent; may answer
  /// null).
  explicit GtkFileSelectorPresenter(std::function<GtkWindow*()> parent = {}) : parent_(std::move(parent)) {}

  bool runFileSelector(int32_t mode, const std::string& proposedName, const std::vector<FileTypeInfo>& filters,
                       std::string& path) override;

 private:
  std::function<GtkWindow*()> parent_;
};
