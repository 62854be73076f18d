#include "platform/gui/gtk/gtkactivitywatcher.h"

namespace {

// Marks a window whose activity is watched, so it is hooked once.
constexpr const char* kWatched = "dovrin-activity-watched";

}  // namespace

GtkActivityWatcher::~GtkActivityWatcher() { stop(); }

void GtkActivityWatcher::start() {
  if (windows_) return;
  windows_ = gtk_window_get_toplevels();
  g_object_ref(windows_);
  g_signal_connect(windows_, "items-changed", G_CALLBACK(&GtkActivityWatcher::onWindowsChanged), this);
  watchWindows();
}

void GtkActivityWatcher::stop() {
  if (idle_) g_source_remove(idle_);
  idle_ = 0;
  if (!windows_) return;
  g_signal_handlers_disconnect_by_data(windows_, this);
  for (guint i = 0, n = g_list_model_get_n_items(windows_); i < n; ++i) {
    auto* window = static_cast<GObject*>(g_list_model_get_item(windows_, i));
    g_signal_handlers_disconnect_by_data(window, this);
    g_object_set_data(window, kWatched, nullptr);
    g_object_unref(window);
  }
  g_clear_object(&windows_);
}

void GtkActivityWatcher::onWindowsChanged(GListModel*, guint, guint, guint, gpointer self) {
  static_cast<GtkActivityWatcher*>(self)->watchWindows();
}

void GtkActivityWatcher::watchWindows() {
  for (guint i = 0, n = g_list_model_get_n_items(windows_); i < n; ++i) {
    auto* window = static_cast<GObject*>(g_list_model_get_item(windows_, i));
    if (!g_object_get_data(window, kWatched)) {
      g_object_set_data(window, kWatched, this);
      g_signal_connect(window, "notify::is-active", G_CALLBACK(&GtkActivityWatcher::onActiveChanged), this);
    }
    g_object_unref(window);
  }
}

void GtkActivityWatcher::onActiveChanged(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<GtkActivityWatcher*>(data);
  if (!self->idle_) self->idle_ = g_idle_add(&GtkActivityWatcher::onIdle, self);
}

gboolean GtkActivityWatcher::onIdle(gpointer data) {
  auto* self = static_cast<GtkActivityWatcher*>(data);
  self->idle_ = 0;
  self->evaluate();
  return G_SOURCE_REMOVE;
}

void GtkActivityWatcher::evaluate() {
  bool active = false;
  for (guint i = 0, n = windows_ ? g_list_model_get_n_items(windows_) : 0; i < n && !active; ++i) {
    auto* window = static_cast<GtkWindow*>(g_list_model_get_item(windows_, i));
    active = gtk_window_is_active(window);
    g_object_unref(window);
  }
  if (active == active_) return;
  active_ = active;
  if (report_) report_(active);
}
