#pragma once
// A modal GTK window of the dialog services: a content area above a row of
// buttons, each answering a value. run() shows it and keeps the run loop
// turning (timers, network, repaints) until a button answers, the window is
// closed (its close button, Escape or Ctrl+W) or the program quits.
//
// Owns its window (destroyed with the object). GUI thread only.

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/gtk/gobjecthandle.h"

class GtkModalWindow {
 public:
  /// A window named name (tests find it by name) titled title (UTF-8),
  /// belonging to parent (lent; may be null).
  GtkModalWindow(const char* name, const std::string& title, GtkWindow* parent);
  ~GtkModalWindow();
  GtkModalWindow(const GtkModalWindow&) = delete;
  GtkModalWindow& operator=(const GtkModalWindow&) = delete;

  GtkWindow* window() const { return window_.get(); }
  /// Puts content (the window takes it) above the buttons.
  void setContent(GtkWidget* content);
  /// Adds a button labelled label and named name that answers value; the
  /// button lent back. Buttons line up in the order added, at the right.
  GtkWidget* addButton(const char* label, const char* name, int32_t value);
  /// The button Return (and a widget that activates the default, such as a
  /// file chooser's double-click) presses.
  void setDefaultButton(GtkWidget* button) { gtk_window_set_default_widget(window_.get(), button); }
  /// Ends the run with value (for widgets of the content, e.g. an entry's
  /// Return).
  void answer(int32_t value) { answer_ = value; }

  /// Shows the window and waits; answers the value chosen, or closedValue
  /// when the window was closed or the program quits. eachPass runs on
  /// every turn of the loop (a view host's repaint check). The window stays
  /// shown until the object goes, so a caller may check the answer and run
  /// it again.
  int32_t run(int32_t closedValue, const std::function<void()>& eachPass = {});

  /// The modal window running now (the innermost; lent), or null.
  static GtkWindow* getShownWindow();

 private:
  static void onButton(GtkButton* button, gpointer self);
  static gboolean onClose(GtkWindow* window, gpointer self);

  GObjectHandle<GtkWindow> window_;  // let go of after it is destroyed
  GtkWidget* box_;
  GtkWidget* row_;
  int32_t answer_ = -1;
  bool closed_ = false;
};
