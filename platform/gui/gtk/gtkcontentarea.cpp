#include "platform/gui/gtk/gtkcontentarea.h"

#include <X11/Xatom.h>
#include <gdk/x11/gdkx.h>

#include <cmath>

bool GtkContentArea::publish(GtkWidget* area, Box& published) {
  // Mapped is not yet laid out: a window tells nothing before its first size.
  const bool placed =
      area && gtk_widget_get_mapped(area) && gtk_widget_get_width(area) > 0 && gtk_widget_get_height(area) > 0;
  GtkNative* native = placed ? gtk_widget_get_native(area) : nullptr;
  GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
  if (!surface || !GDK_IS_X11_SURFACE(surface)) return false;
  graphene_point_t origin = GRAPHENE_POINT_INIT(0.f, 0.f), out;
  if (!gtk_widget_compute_point(area, GTK_WIDGET(native), &origin, &out)) return false;
  // The surface may be larger than the window (client-side shadows).
  double dx = 0, dy = 0;
  gtk_native_get_surface_transform(native, &dx, &dy);
  const Box box{std::lround(out.x + dx), std::lround(out.y + dy), gtk_widget_get_width(area),
                gtk_widget_get_height(area)};
  if (box == published) return false;
  published = box;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_surface_get_display(surface));
  XChangeProperty(display, gdk_x11_surface_get_xid(surface), XInternAtom(display, kProperty, False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(box.data()), 4);
  XFlush(display);  // the loop may sleep next
  return true;
}
