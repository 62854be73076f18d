#pragma once
// Shows forms as GTK windows: each window hosts the view tree the form
// factory makes for the form's name, titled with the root view's title
// (kept current), sized to the root view. A form given a menu bar shows it
// above its views (GtkPopoverMenuBar: choosing an entry runs its command,
// an entry whose command's check says no is greyed when the bar is
// pressed). Closing the main form's window runs the main close action (the
// application's quit); closing another one (also by Escape or Ctrl+W that
// its views leave) closes the form.
//
// Each window tells where its views lie within it (GtkContentArea).
//
// Owns its windows, their hosts and menu models, and a reference to each
// menu bar given. GUI thread only.

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/gui/gtk/gobjecthandle.h"
#include "platform/gui/gtk/gtkcontentarea.h"
#include "platform/gui/gtk/gtkmenumodel.h"
#include "platform/gui/gtk/gtkviewhost.h"
#include "platform/gui/menus/imenu.h"
#include "platform/gui/services/iformpresenter.h"
#include "platform/text/objectreference.h"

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
  /// Shows bar's menus (bar retained; null: none) above form's views, from
  /// the form's next showing on (at once when it shows).
  void setMenuBar(const std::string& form, IMenuBar* bar);
  /// Repaints what was invalidated and takes over changed titles.
  void sync();

  /// The window of form (lent) or null.
  GtkWindow* findWindow(const std::string& form) const;
  /// The host of form's views (lent) or null.
  GtkViewHost* findHost(const std::string& form) const;
  /// The menu bar widget of form's window and its model (lent), or null.
  GtkWidget* findMenuBar(const std::string& form) const;
  GtkMenuModel* findMenuModel(const std::string& form) const;
  /// Some shown window (lent; the main one when shown), or null.
  GtkWindow* anyWindow() const;
  /// Closes every window.
  void hideAll();

 private:
  struct Shown {
    GObjectHandle<GtkWindow> window;
    std::unique_ptr<GtkViewHost> host;
    std::unique_ptr<GtkMenuModel> menus;
    GtkWidget* menuBar = nullptr;  // lent: in the window
    std::string title;
    GtkContentArea::Box contentArea{-1, -1, -1, -1};  // as published
  };
  static gboolean onCloseRequest(GtkWindow* window, gpointer self);
  static void onMenuBarPressed(GtkGestureClick* click, int presses, double x, double y, gpointer model);
  void destroy(Shown& shown);
  /// Puts shown's views, below a menu bar when form has one, into its window.
  void layOut(const std::string& form, Shown& shown);

  std::map<std::string, Shown> shown_;
  std::map<std::string, ObjectReference<IMenuBar>> menuBars_;
  std::string mainForm_;
  std::function<void()> mainAction_;
};
