#include "platform/gui/gtk/gtkactivitywatcher.h"

#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>

#include <algorithm>
#include <vector>

#include "platform/gui/gtk/gobjecthandle.h"

namespace {

// Marks a window whose activity is watched, so it is hooked once.
constexpr const char* kWatched = "dovrin-activity-watched";
// How far up from the focus window its ancestors are looked at for one of
// ours: X window trees are shallow, the server's answers are not trusted
// to end.
constexpr int kMaxDepth = 64;

/// The window at i of the toplevels (a reference of its own).
template <class T>
GObjectHandle<T> windowAt(GListModel* windows, guint i) {
  return GObjectHandle<T>::adopt(static_cast<T*>(g_list_model_get_item(windows, i)));
}

}  // namespace

GtkActivityWatcher::~GtkActivityWatcher() { stop(); }

void GtkActivityWatcher::start() {
  if (windows_) return;
  windows_ = GObjectHandle<GListModel>::share(gtk_window_get_toplevels());
  g_signal_connect(windows_.get(), "items-changed", G_CALLBACK(&GtkActivityWatcher::onWindowsChanged), this);
  watchWindows();
}

void GtkActivityWatcher::stop() {
  if (idle_) g_source_remove(idle_);
  idle_ = 0;
  if (!windows_) return;
  g_signal_handlers_disconnect_by_data(windows_.get(), this);
  for (guint i = 0, n = g_list_model_get_n_items(windows_.get()); i < n; ++i) {
    auto window = windowAt<GObject>(windows_.get(), i);
    g_signal_handlers_disconnect_by_data(window.get(), this);
    g_object_set_data(window.get(), kWatched, nullptr);
  }
  windows_.reset();
}

void GtkActivityWatcher::onWindowsChanged(GListModel*, guint, guint, guint, gpointer self) {
  static_cast<GtkActivityWatcher*>(self)->watchWindows();
}

void GtkActivityWatcher::watchWindows() {
  for (guint i = 0, n = g_list_model_get_n_items(windows_.get()); i < n; ++i) {
    auto window = windowAt<GObject>(windows_.get(), i);
    if (!g_object_get_data(window.get(), kWatched)) {
      g_object_set_data(window.get(), kWatched, this);
      g_signal_connect(window.get(), "notify::is-active", G_CALLBACK(&GtkActivityWatcher::onActiveChanged), this);
    }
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
  for (guint i = 0, n = windows_ ? g_list_model_get_n_items(windows_.get()) : 0; i < n && !active; ++i)
    active = gtk_window_is_active(windowAt<GtkWindow>(windows_.get(), i).get());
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
  for (guint i = 0, n = g_list_model_get_n_items(windows_.get()); i < n; ++i) {
    auto window = windowAt<GtkWindow>(windows_.get(), i);
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window.get()));
    if (surface && GDK_IS_X11_SURFACE(surface)) ours.push_back(gdk_x11_surface_get_xid(surface));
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
