#pragma once
// Shows forms as GTK windows: each window hosts the view tree the form
// factory makes for the form's name, titled with the root view's title
// (kept current), sized to the root view. Closing the main form's window
// runs the main close action (the application's quit); closing another one
// closes the form.
//
// Owns its windows and their hosts. GUI thread only.

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/gui/gtk/gtkviewhost.h"
#include "platform/gui/services/iformpresenter.h"

class GtkFormPresenter final : public IFormPresenter {
 public:
  GtkFormPresenter() = default;
  ~GtkFormPresenter();
  GtkFormPresenter(const GtkFormPresenter&) = delete;
  GtkFormPresenter& operator=(const GtkFormPresenter&) = delete;

  bool showForm(const std::string& form) override;
  void hideForm(const std::string& form) override;

  /// The form whose window's close runs action instead of closing it.
  void setMainForm(const std::string& form, std::function<void()> action);
  /// Repaints what was invalidated and takes over changed titles.
  void sync();

  /// The window of form (lent) or null.
  GtkWindow* findWindow(const std::string& form) const;
  /// The host of form's views (lent) or null.
  GtkViewHost* findHost(const std::string& form) const;
  /// Some shown window (lent; the main one when shown), or null.
  GtkWindow* anyWindow() const;
  /// Closes every window.
  void hideAll();

 private:
  struct Shown {
    GtkWindow* window = nullptr;  // referenced
    std::unique_ptr<GtkViewHost> host;
    std::string title;
  };
  static gboolean onCloseRequest(GtkWindow* window, gpointer self);
  void destroy(Shown& shown);

  std::map<std::string, Shown> shown_;
  std::string mainForm_;
  std::function<void()> mainAction_;
};
