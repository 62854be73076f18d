/*
 * Sets the X input focus through Xlib itself, so a window passed in must already have its surface.
 */
#include "tests/platform/gui/gtk/keyboardfocus.h"

#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>

void setKeyboardFocus(GtkWindow* window) {
  Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  const Window target = window ? gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(window))) : None;
  XSetInputFocus(x, target, RevertToNone, CurrentTime);
  // Xlib buffers requests; this sends it now.
  XFlush(x);
}
