#pragma once
// Hears whether the user is at the application's windows: reports false
// when none of its windows is active any more and true when one is again.
// Focus that moves from one of its windows to another (an inspector, an
// alert) is no change. The X server sends the old window's focus-out before
// the new one's focus-in, and on a busy machine GTK may have handled only
// the first when the windows are looked at (an idle callback of GLib's main
// context, once the focus events in hand are handled). So when none of them
// is active the X server is asked where the keyboard focus is: while it is
// in one of the windows, their focus-in is still on its way and nothing is
// reported; it comes, or the focus leaves again and they are looked at anew.
// On a display other than X11 GTK's word is all there is.
//
// Holds a reference to the list of toplevel windows while started; the
// windows are lent. GUI thread only.

#include <gtk/gtk.h>

#include <functional>

#include "platform/gui/gtk/gobjecthandle.h"

class GtkActivityWatcher {
 public:
  /// report(false) when no window is active any more, report(true) when
  /// one is again. It starts from active.
  explicit GtkActivityWatcher(std::function<void(bool active)> report) : report_(std::move(report)) {}
  /// Stops.
  ~GtkActivityWatcher();
  GtkActivityWatcher(const GtkActivityWatcher&) = delete;
  GtkActivityWatcher& operator=(const GtkActivityWatcher&) = delete;

  /// Watches every toplevel window, also those opened later. Nothing when
  /// started already.
  void start();
  /// Stops watching; nothing more is reported.
  void stop();
  /// What was reported last (true before any report).
  bool isActive() const { return active_; }

 private:
  static void onWindowsChanged(GListModel* list, guint position, guint removed, guint added, gpointer self);
  static void onActiveChanged(GObject* window, GParamSpec*, gpointer self);
  static gboolean onIdle(gpointer self);
  void watchWindows();
  void evaluate();
  /// Whether the X server has the keyboard focus in one of the windows (a
  /// round trip); false on a display other than X11 or when it cannot tell.
  bool serverFocusIsInWindows() const;

  std::function<void(bool)> report_;
  GObjectHandle<GListModel> windows_;  // held while started
  guint idle_ = 0;
  bool active_ = true;
};
