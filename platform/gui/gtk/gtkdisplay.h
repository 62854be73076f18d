#pragma once
// The GUI library's display backend on GTK 4. start() opens the display
// named by the environment (DISPLAY or WAYLAND_DISPLAY) and installs the
// backend behind the library's interfaces: the run loop sleeps in GLib's
// main context (GtkEventWaiter), forms open as windows (GtkFormPresenter),
// alerts as modal windows (GtkAlertPresenter), dialogs through
// GtkDialogBuilder and drags follow the pointer (GtkDragDriver). Without a
// display
// nothing is installed and the library stays headless.
//
// One per process (instance(), never destroyed). GUI thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/gui/gtk/gtkalertpresenter.h"
#include "platform/gui/gtk/gtkdialogpresenters.h"
#include "platform/gui/gtk/gtkeventwaiter.h"
#include "platform/gui/gtk/gtkformpresenter.h"

class GtkDisplay {
 public:
  static GtkDisplay& instance();

  /// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY
  /// set and not empty).
  static bool isDisplayNamed();
  /// Opens the display and installs the backend; false (and nothing
  /// installed) when no display is named or it cannot be opened. True when
  /// started already.
  bool start();
  /// Closes the windows and withdraws the backend: the library is headless
  /// again. Nothing when not started.
  void stop();
  bool isStarted() const { return started_; }
  /// The display's name ("" before start).
  const std::string& getDisplayName() const { return displayName_; }

  /// Where (x, y) of widget (widget coordinates) is on the screen, in
  /// (sx, sy); false when the widget is not shown on an X11 display.
  static bool toScreen(GtkWidget* widget, double x, double y, int& sx, int& sy);
  /// The first widget named name in the tree below widget (itself
  /// included), lent; null when none is.
  static GtkWidget* findWidget(GtkWidget* widget, const char* name);

  /// Lent while started; null otherwise.
  GtkFormPresenter* getFormPresenter() const { return forms_.get(); }
  GtkAlertPresenter* getAlertPresenter() const { return alerts_.get(); }
  GtkEventWaiter* getEventWaiter() const { return waiter_.get(); }
  GtkDialogPresenters* getDialogPresenters() const { return dialogs_.get(); }

 private:
  GtkDisplay() = default;
  bool started_ = false;
  std::string displayName_;
  std::unique_ptr<GtkEventWaiter> waiter_;
  std::unique_ptr<GtkFormPresenter> forms_;
  std::unique_ptr<GtkAlertPresenter> alerts_;
  std::unique_ptr<GtkDialogPresenters> dialogs_;  // file selectors, text entries, progress, Options
};
