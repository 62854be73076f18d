#pragma once
// Hears the system going to sleep and waking up: logind's PrepareForSleep
// signal (true before the sleep, false after the wake) on the system bus,
// through GIO. Only the signal of the bus name "org.freedesktop.login1"
// counts (the bus routes no one else's). Without a bus nothing is heard and
// nothing is reported. The reports come from GLib's main context (the run
// loop's sleep dispatches it), on the GUI thread.
//
// Owns its bus connection and subscription. GUI thread only.

#include <gio/gio.h>

#include <functional>

#include "platform/gui/gtk/gobjecthandle.h"

class GtkSleepWatcher {
 public:
  static constexpr const char* kSender = "org.freedesktop.login1";
  static constexpr const char* kPath = "/org/freedesktop/login1";
  static constexpr const char* kInterface = "org.freedesktop.login1.Manager";
  static constexpr const char* kSignal = "PrepareForSleep";

  /// report(true) before the system sleeps, report(false) once it woke.
  explicit GtkSleepWatcher(std::function<void(bool sleeping)> report) : report_(std::move(report)) {}
  /// Stops.
  ~GtkSleepWatcher();
  GtkSleepWatcher(const GtkSleepWatcher&) = delete;
  GtkSleepWatcher& operator=(const GtkSleepWatcher&) = delete;

  /// Connects to bus (the system bus; its address may be given by
  /// DBUS_SYSTEM_BUS_ADDRESS) without waiting, and subscribes once
  /// connected. Nothing when started already.
  void start(GBusType bus = G_BUS_TYPE_SYSTEM);
  /// Unsubscribes and lets the connection go; a connection under way is
  /// canceled.
  void stop();
  /// True while the connection is being made.
  bool isConnecting() const { return pending_ != nullptr; }
  /// True once subscribed.
  bool isSubscribed() const { return subscription_ != 0; }
  /// The bus connection (lent), or null before it is made.
  GDBusConnection* getConnection() const { return connection_.get(); }

 private:
  static void onBus(GObject* source, GAsyncResult* result, gpointer self);
  static void onSignal(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
                       const gchar* signal, GVariant* parameters, gpointer self);

  /// The connection under way, shared with its callback, which frees it;
  /// a watcher that stops first is taken out of it.
  struct Pending {
    GtkSleepWatcher* watcher;
    GObjectHandle<GCancellable> cancellable;
  };

  std::function<void(bool)> report_;
  Pending* pending_ = nullptr;  // owned by the callback
  GObjectHandle<GDBusConnection> connection_;
  guint subscription_ = 0;
};
