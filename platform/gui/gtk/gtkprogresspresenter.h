#pragma once
// Progress windows as GTK windows: the title as shown, per level a text and
// a GtkProgressBar (pulsing when indeterminate), and "Cancel", kept current
// as the window is told. Cancel (or closing the window) is the user hitting
// cancel: the progress window answers it as canceled from then on; while
// cancel is switched off the button is insensitive and closing does
// nothing. A modal progress window is a modal GTK window. Named for tests:
// window "progress", "progress-title", "progress-text-<level>",
// "progress-bar-<level>", "progress-cancel".
//
// Owns the GTK windows it shows; the progress windows are lent between
// showProgress and hideProgress. GUI thread only.

#include <gtk/gtk.h>

#include <array>
#include <functional>
#include <map>

#include "platform/gui/gtk/gobjecthandle.h"
#include "platform/gui/services/iprogresspresenter.h"
#include "platform/gui/services/iprogresswindow.h"

class GtkProgressPresenter final : public IProgressPresenter {
 public:
  /// parent answers the window progress belongs to (lent; may answer null).
  explicit GtkProgressPresenter(std::function<GtkWindow*()> parent = {}) : parent_(std::move(parent)) {}
  ~GtkProgressPresenter();
  GtkProgressPresenter(const GtkProgressPresenter&) = delete;
  GtkProgressPresenter& operator=(const GtkProgressPresenter&) = delete;

  void showProgress(ProgressWindow& window) override;
  void updateProgress(ProgressWindow& window) override;
  void hideProgress(ProgressWindow& window) override;

  /// The GTK window showing window (lent), or null.
  GtkWindow* findWindow(const ProgressWindow& window) const;

 private:
  struct Shown {
    GObjectHandle<GtkWindow> window;
    GtkWidget* title = nullptr;
    std::array<GtkWidget*, IProgressWindow::kMaxLevels> texts{};
    std::array<GtkWidget*, IProgressWindow::kMaxLevels> bars{};
    GtkWidget* cancel = nullptr;
  };
  static void onCancel(GtkButton* button, gpointer window);
  static gboolean onClose(GtkWindow* gtkWindow, gpointer window);
  static void destroy(Shown& shown, ProgressWindow& window);

  std::function<GtkWindow*()> parent_;
  std::map<ProgressWindow*, Shown> shown_;
};
