#pragma once
// Alerts as modal GTK windows: the text, and a row of buttons ("OK" for a
// message; "Yes" and "No" for a question). While one is shown the run loop
// keeps turning (timers, network, repaints) until a button is chosen or the
// window is closed. Buttons are named "alert-button-<index>" so a test can
// find and press them.

#include <gtk/gtk.h>

#include <functional>

#include "platform/gui/services/ialertpresenter.h"

class GtkAlertPresenter final : public IAlertPresenter {
 public:
  /// parent answers the window the alert belongs to (lent; may answer null).
  explicit GtkAlertPresenter(std::function<GtkWindow*()> parent = {}) : parent_(std::move(parent)) {}

  int32_t runAlert(const std::string& title, const std::string& text, AlertKind kind, bool question) override;

  /// The alert window shown now (lent), or null.
  GtkWindow* getShownWindow() const { return shown_; }

 private:
  std::function<GtkWindow*()> parent_;
  GtkWindow* shown_ = nullptr;
};
