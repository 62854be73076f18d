/*
 * Turns one D-Bus signal into calls of the report callback. start() allocates a Pending for the
 * asynchronous connect, onBus() frees it whether the connect succeeded, failed or was canceled,
 * and stop() only detaches the watcher from it.
 */
#include "platform/gui/gtk/gtksleepwatcher.h"

GtkSleepWatcher::~GtkSleepWatcher() { stop(); }

void GtkSleepWatcher::start(GBusType bus) {
  if (pending_ || connection_) return;
  pending_ = new Pending{this, GObjectHandle<GCancellable>::adopt(g_cancellable_new())};
  g_bus_get(bus, pending_->cancellable.get(), &GtkSleepWatcher::onBus, pending_);
}

void GtkSleepWatcher::onBus(GObject*, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  GtkSleepWatcher* self = pending->watcher;
  delete pending;
  // Without a bus there is no sleep to hear of.
  auto connection = GObjectHandle<GDBusConnection>::adopt(g_bus_get_finish(result, nullptr));
  // The watcher may be destroyed by now, so nothing of it is touched; a connection that still
  // arrived is released by its handle.
  if (!self) return;  // stopped meanwhile
  self->pending_ = nullptr;
  // With pending_ and connection_ both null, start() can try again.
  if (!connection) return;
  self->connection_ = std::move(connection);
  self->subscription_ =
      g_dbus_connection_signal_subscribe(self->connection_.get(), kSender, kInterface, kSignal, kPath, nullptr,
                                         G_DBUS_SIGNAL_FLAGS_NONE, &GtkSleepWatcher::onSignal, self, nullptr);
}

void GtkSleepWatcher::onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                               GVariant* parameters, gpointer data) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  gboolean sleeping = FALSE;
  // The "b" format writes a gboolean, which is int-sized, so a C++ bool would be too small.
  g_variant_get(parameters, "(b)", &sleeping);
  auto* self = static_cast<GtkSleepWatcher*>(data);
  if (self->report_) self->report_(sleeping != FALSE);
}

void GtkSleepWatcher::stop() {
  if (pending_) {
    // Cancelling still leads to onBus() later, so Pending must outlive this call.
    pending_->watcher = nullptr;
    g_cancellable_cancel(pending_->cancellable.get());
    pending_ = nullptr;
  }
  if (connection_ && subscription_) g_dbus_connection_signal_unsubscribe(connection_.get(), subscription_);
  subscription_ = 0;
  connection_.reset();
}
