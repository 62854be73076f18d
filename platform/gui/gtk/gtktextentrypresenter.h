#pragma once
// Text entries as modal GTK windows: the prompt, one entry and "Cancel" and
// "OK" (Return in the entry answers OK). A secret entry is a password entry:
// its characters show as dots and its buffer is wiped when it goes. Named
// for tests: window "text-entry", "text-entry-prompt", "text-entry-field",
// "text-entry-ok", "text-entry-cancel".

#include <gtk/gtk.h>

#include <functional>

#include "platform/gui/services/itextentrypresenter.h"

class GtkTextEntryPresenter final : public ITextEntryPresenter {
 public:
  /// parent answers the window the entry belongs to (lent; may answer null).
  explicit GtkTextEntryPresenter(std::function<GtkWindow*()> parent = {}) : parent_(std::move(parent)) {}

  bool runTextEntry(const std::string& title, const std::string& prompt, bool secret, std::string& text) override;

 private:
  std::function<GtkWindow*()> parent_;
};
