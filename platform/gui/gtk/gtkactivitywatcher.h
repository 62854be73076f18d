#pragma once
// Hears whether the user is at the application's windows: reports false
// when none of its windows is active any more and true when one is again.
// Focus that moves from one of its windows to another (an inspector, an
// alert) is no change: the windows are looked at once the focus events of
// a pass are all in (an idle callback of GLib's main context).
//
// Holds a reference to the list of toplevel windows while started; the
// windows are lent. GUI thread only.

#include <gtk/gtk.h>

#include <functional>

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

  std::function<void(bool)> report_;
  GListModel* windows_ = nullptr;  // referenced while started
  guint idle_ = 0;
  bool active_ = true;
};
