#include "platform/gui/gtk/screengrabber.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo-xlib.h>
#include <cairo.h>

namespace {

std::string titleOf(Display* display, ::Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (title.empty()) {
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
      title = plain;
      XFree(plain);
    }
  }
  return title;
}

}  // namespace

ScreenGrabber::ScreenGrabber(const char* displayName) : display_(XOpenDisplay(displayName)) {}

ScreenGrabber::~ScreenGrabber() {
  if (display_) XCloseDisplay(display_);
}

std::vector<ScreenGrabber::Window> ScreenGrabber::listWindows() const {
  std::vector<Window> windows;
  if (!display_) return windows;
  ::Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return windows;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
    Window w;
    w.id = children[i];
    w.title = titleOf(display_, children[i]);
    w.x = a.x;
    w.y = a.y;
    w.width = a.width;
    w.height = a.height;
    windows.push_back(w);
  }
  if (children) XFree(children);
  return windows;
}

bool ScreenGrabber::findWindow(const std::string& text, Window& out) const {
  for (const Window& w : listWindows())
    if (w.title.find(text) != std::string::npos) {
      out = w;
      return true;
    }
  return false;
}

bool ScreenGrabber::readPixel(int32_t x, int32_t y, uint32_t& rgb) const {
  if (!display_) return false;
  const int screen = DefaultScreen(display_);
  if (x < 0 || y < 0 || x >= DisplayWidth(display_, screen) || y >= DisplayHeight(display_, screen)) return false;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  rgb = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
  XDestroyImage(image);
  return true;
}

bool ScreenGrabber::readArea(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<uint32_t>& out) const {
  out.clear();
  if (!display_ || width <= 0 || height <= 0) return false;
  const int screen = DefaultScreen(display_);
  if (x < 0 || y < 0 || x + width > DisplayWidth(display_, screen) || y + height > DisplayHeight(display_, screen))
    return false;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return false;
  out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t row = 0; row < height; ++row)
    for (int32_t column = 0; column < width; ++column)
      out.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFFu);
  XDestroyImage(image);
  return true;
}

bool ScreenGrabber::writePng(unsigned long windowId, const std::string& path) const {
  if (!display_) return false;
  const int screen = DefaultScreen(display_);
  int x = 0, y = 0, width = DisplayWidth(display_, screen), height = DisplayHeight(display_, screen);
  if (windowId != 0) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, windowId, &a)) return false;
    ::Window child = 0;
    XTranslateCoordinates(display_, windowId, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    width = a.width;
    height = a.height;
  }
  // Read from the root, so what covers the window is what the person sees.
  cairo_surface_t* screenSurface =
      cairo_xlib_surface_create(display_, DefaultRootWindow(display_), DefaultVisual(display_, screen),
                                DisplayWidth(display_, screen), DisplayHeight(display_, screen));
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_surface(cr, screenSurface, -x, -y);
  cairo_paint(cr);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  cairo_surface_destroy(screenSurface);
  return ok;
}

bool ScreenGrabber::click(int32_t x, int32_t y) const {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!display_ || !XTestQueryExtension(display_, &event, &error, &major, &minor)) return false;
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XFlush(display_);
  return true;
}

bool ScreenGrabber::pressKey(const char* keysym) const {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!display_ || !keysym || !XTestQueryExtension(display_, &event, &error, &major, &minor)) return false;
  const KeySym sym = XStringToKeysym(keysym);
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
  if (code == 0) return false;
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, 10);
  XFlush(display_);
  return true;
}

bool ScreenGrabber::drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!display_ || !XTestQueryExtension(display_, &event, &error, &major, &minor)) return false;
  XTestFakeMotionEvent(display_, -1, fromX, fromY, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i)
    XTestFakeMotionEvent(display_, -1, fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps, 10);
  XTestFakeButtonEvent(display_, 1, False, 10);
  XFlush(display_);
  return true;
}
