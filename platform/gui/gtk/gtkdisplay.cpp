/*
 * Brings the GTK backend up and down and lends its parts to the library's singletons as plain
 * pointers and callbacks. The display object owns those parts, so start() creates each one before
 * registering it, and stop() withdraws each registration before freeing what it points to.
 * Callbacks that need a parent window look at forms_ when they run and answer null once it is
 * gone. toScreen() and findWidget() use none of this state.
 */
#include "platform/gui/gtk/gtkdisplay.h"

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>

#include "platform/gui/alert.h"
#include "platform/gui/gtk/gobjecthandle.h"
#include "platform/gui/gtk/gtkdialogbuilder.h"
#include "platform/gui/gtk/gtkdragdriver.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/services/systemshell.h"

namespace {

/// Shows uri with the desktop's program for it through GTK's launcher;
/// false when the desktop has none (the launcher would tell only later,
/// after the caller has moved on).
bool showUri(GtkWindow* parent, const std::string& uri) {
  GObjectHandle<GAppInfo> app;
  if (char* scheme = g_uri_parse_scheme(uri.c_str())) {
    if (std::strcmp(scheme, "file") == 0) {
      if (char* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr)) {
        gboolean uncertain = FALSE;
        char* type = g_content_type_guess(path, nullptr, 0, &uncertain);
        app = GObjectHandle<GAppInfo>::adopt(g_app_info_get_default_for_type(type, FALSE));
        g_free(type);
        g_free(path);
      }
    } else {
      app = GObjectHandle<GAppInfo>::adopt(g_app_info_get_default_for_uri_scheme(scheme));
    }
    g_free(scheme);
  }
  if (!app) return false;
  // The handler was needed only as proof that one exists; GTK picks the program itself. True
  // therefore means that the launch was requested, not that it succeeded.
  app.reset();
  gtk_show_uri(parent, uri.c_str(), GDK_CURRENT_TIME);
  return true;
}

}  // namespace

GtkDisplay& GtkDisplay::instance() {
  static GtkDisplay* display = new GtkDisplay;
  return *display;
}

bool GtkDisplay::isDisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool GtkDisplay::start() {
  if (started_) return true;
  // In this order GTK is not initialised at all when neither variable names a display.
  if (!isDisplayNamed() || !gtk_init_check()) return false;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return false;
  displayName_ = gdk_display_get_name(display);
  started_ = true;
  waiter_ = std::make_unique<GtkEventWaiter>();
  forms_ = std::make_unique<GtkFormPresenter>();
  alerts_ = std::make_unique<GtkAlertPresenter>([this] { return forms_ ? forms_->anyWindow() : nullptr; });
  // The hook runs before each sleep, so view changes made during a pass of the loop reach the
  // windows without a timer.
  waiter_->setBeforeSleep([this] {
    if (forms_) forms_->sync();
  });
  RunLoop::instance().setEventWaiter(waiter_.get());
  FormWindows::instance().setPresenter(forms_.get());
  Alert::setPresenter(alerts_.get());
  GtkDialogBuilder::setParent([this] { return forms_ ? forms_->anyWindow() : nullptr; });
  GtkDialogBuilder::registerClass();
  GtkDragDriver::install();
  dialogs_ = std::make_unique<GtkDialogPresenters>([this] { return forms_ ? forms_->anyWindow() : nullptr; });
  SystemShell::instance().setOpener(
      [this](const std::string& uri) { return showUri(forms_ ? forms_->anyWindow() : nullptr, uri); });
  return true;
}

void GtkDisplay::stop() {
  // Also guards the use of forms_ below, which is null until start() has succeeded.
  if (!started_) return;
  SystemShell::instance().setOpener({});
  dialogs_.reset();
  GtkDragDriver::uninstall();
  GtkDialogBuilder::unregisterClass();
  GtkDialogBuilder::setParent({});
  Alert::setPresenter(nullptr);
  FormWindows::instance().setPresenter(nullptr);
  // Called on the presenter directly, because FormWindows no longer knows it.
  forms_->hideAll();
  // Let GTK finish what the closed windows left (unmapping, the display's
  // queued requests) before the loop sleeps without GLib again.
  for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
  RunLoop::instance().setEventWaiter(nullptr);
  alerts_.reset();
  forms_.reset();
  waiter_.reset();
  started_ = false;
}

bool GtkDisplay::toScreen(GtkWidget* widget, double x, double y, int& sx, int& sy) {
  GtkNative* native = widget ? gtk_widget_get_native(widget) : nullptr;
  if (!native) return false;
  graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y)), out;
  if (!gtk_widget_compute_point(widget, GTK_WIDGET(native), &in, &out)) return false;
  // The surface may be larger than the window (client-side shadows).
  double dx = 0, dy = 0;
  // The offset is added to the point before X is asked: (10.5, 20) with an offset of (26, 23)
  // becomes (36, 43), as the casts drop the fraction.
  gtk_native_get_surface_transform(native, &dx, &dy);
  GdkSurface* surface = gtk_native_get_surface(native);
  // The X11 calls below accept no other kind of surface, so on Wayland the answer is false.
  if (!surface || !GDK_IS_X11_SURFACE(surface)) return false;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_surface_get_display(surface));
  ::Window child = 0;
  return XTranslateCoordinates(display, gdk_x11_surface_get_xid(surface), DefaultRootWindow(display),
                               static_cast<int>(out.x + dx), static_cast<int>(out.y + dy), &sx, &sy, &child) != 0;
}

// Searches depth first: a match deep inside the first child wins over a later sibling. A widget
// that was given no name answers its class name, so "GtkBox" finds the first unnamed box.
GtkWidget* GtkDisplay::findWidget(GtkWidget* widget, const char* name) {
  if (!widget || !name) return nullptr;
  if (std::strcmp(gtk_widget_get_name(widget), name) == 0) return widget;
  for (GtkWidget* c = gtk_widget_get_first_child(widget); c; c = gtk_widget_get_next_sibling(c))
    if (GtkWidget* found = findWidget(c, name)) return found;
  return nullptr;
}
