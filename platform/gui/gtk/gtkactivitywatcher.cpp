#include "platform/gui/gtk/gtkactivitywatcher.h"

#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>

#include <algorithm>
#include <vector>

namespace {

// Marks a window whose activity is watched, so it is hooked once.
constexpr const char* kWatched = "dovrin-activity-watched";
// How far up from the focus window its ancestors are looked at for one of
// ours: X window trees are shallow, the server's answers are not trusted
// to end.
constexpr int kMaxDepth = 64;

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
  // None active, but the server has the focus in one of them: the focus-in
  // of the move is still on its way.
  if (!active && serverFocusIsInWindows()) return;
  active_ = active;
  if (report_) report_(active);
}

bool GtkActivityWatcher::serverFocusIsInWindows() const {
  GdkDisplay* display = gdk_display_get_default();
  if (!windows_ || !display || !GDK_IS_X11_DISPLAY(display)) return false;
  std::vector<Window> ours;
  for (guint i = 0, n = g_list_model_get_n_items(windows_); i < n; ++i) {
    auto* window = static_cast<GtkWindow*>(g_list_model_get_item(windows_, i));
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (surface && GDK_IS_X11_SURFACE(surface)) ours.push_back(gdk_x11_surface_get_xid(surface));
    g_object_unref(window);
  }
  if (ours.empty()) return false;

  Display* x = gdk_x11_display_get_xdisplay(display);
  // A window may go while it is asked about: its error is no fault here.
  gdk_x11_display_error_trap_push(display);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(x, &focus, &revert);
  if (focus == PointerRoot) {
    // The focus follows the pointer: it is in the window below it.
    Window root = None, child = None;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    focus = XQueryPointer(x, DefaultRootWindow(x), &root, &child, &rootX, &rootY, &winX, &winY, &mask) ? child : None;
  }
  bool found = false;
  for (int depth = 0; focus != None && depth < kMaxDepth && !found; ++depth) {
    found = std::find(ours.begin(), ours.end(), focus) != ours.end();
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (found || !XQueryTree(x, focus, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    focus = parent == root ? None : parent;
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  return found;
}
