/*
 * Talks to an X server over a connection of its own, both to read the screen and to act as its
 * user. Reading starts from the root window's children and the root's pixels, so a picture shows
 * what is really on top. Input goes out as fake XTest events, and window changes as plain Xlib
 * requests. Calls that send input or change a window only flush the request: true means it was
 * sent, not that the receiving program has handled it, so a caller has to wait for the effect.
 * Window reads that may meet a vanished window run inside an ErrorTrap and then fail through their
 * return values.
 */
#include "platform/gui/gtk/screengrabber.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>

#include "platform/gui/gtk/gtkcontentarea.h"

namespace {

/// While it lives, the X errors of one connection are counted instead of
/// ending the process (Xlib's default): a window listed a moment ago may be
/// gone when it is read. Errors of other connections (GDK's, in a window
/// test's own process) go to the handler installed before the first trap.
/// Traps nest; GUI thread or a test's one thread only, as Xlib's handler is
/// the process's.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display), outer_(innermost_) {
    // Only the outermost trap swaps the handler. A nested one would save handle itself as
    // outside_, and handle would then call itself without end for a foreign connection.
    if (!outer_) outside_ = XSetErrorHandler(&ErrorTrap::handle);
    innermost_ = this;
  }
  ~ErrorTrap() {
    // This has to come before the trap is unlinked, as handle finds the display by walking the
    // linked traps.
    XSync(display_, False);  // errors of our requests arrive here, not later
    innermost_ = outer_;
    if (!outer_) XSetErrorHandler(outside_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

 private:
  static int handle(Display* display, XErrorEvent* error) {
    // The whole chain is searched, not just the innermost trap, so an outer trap for another
    // display still catches its errors while a nested one lives. Returning 0 lets Xlib go on, and
    // the failed call reports it by its result.
    for (ErrorTrap* trap = innermost_; trap; trap = trap->outer_)
      if (trap->display_ == display) return 0;
    return outside_ ? outside_(display, error) : 0;
  }

  Display* display_;
  ErrorTrap* outer_;
  static inline ErrorTrap* innermost_ = nullptr;
  static inline XErrorHandler outside_ = nullptr;
};

// The null test comes first, so callers need no display check of their own. The version numbers
// are required by the call but not used.
bool hasTestExtension(Display* display) {
  int event = 0, error = 0, major = 0, minor = 0;
  return display && XTestQueryExtension(display, &event, &error, &major, &minor);
}

/// The window's content area property: true with x, y, width, height.
bool contentAreaOf(Display* display, ::Window window, long (&box)[4]) {
  // True asks for the atom only if it already exists. When no client has made it, no window can
  // carry the property, and the read is spared.
  Atom property = XInternAtom(display, GtkContentArea::kProperty, True);
  if (property == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length 4 counts 32-bit units. Xlib hands format 32 items back as an array of long, even
  // where long has 64 bits, which is why the copy reads long. On any mismatch box stays as the
  // caller filled it.
  const bool read = XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                                       &after, &data) == Success &&
                    data && format == 32 && count == 4;
  if (read) std::copy_n(reinterpret_cast<const long*>(data), 4, box);
  if (data) XFree(data);
  return read;
}

std::string titleOf(Display* display, ::Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // 1024 units of 32 bits read at most 4096 bytes of title. A property of another type than
  // UTF8_STRING yields no items, so the title stays empty and the older WM_NAME is tried below.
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

// A failed connection leaves display_ null. That is the closed state, which the operations below
// turn into false or an empty list.
ScreenGrabber::ScreenGrabber(const char* displayName) : display_(XOpenDisplay(displayName)) {}

ScreenGrabber::~ScreenGrabber() {
  if (display_) XCloseDisplay(display_);
}

std::vector<ScreenGrabber::Window> ScreenGrabber::listWindows() const {
  std::vector<Window> windows;
  if (!display_) return windows;
  ErrorTrap trap(display_);
  ::Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
  unsigned int count = 0;
  // The server lists children in stacking order, lowest first, and the result keeps that order.
  if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return windows;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    // A window gone since the query fails here and is skipped, and the rest are still listed.
    // IsViewable also leaves out unmapped windows.
    if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
    Window w;
    w.id = children[i];
    w.title = titleOf(display_, children[i]);
    w.x = a.x;
    w.y = a.y;
    w.width = a.width;
    w.height = a.height;
    // These defaults describe the whole window and survive when the property is missing. The box
    // is relative to the window: one at (100, 50) with box {10, 20, 300, 200} gets its content at
    // (110, 70).
    long box[4] = {0, 0, a.width, a.height};
    w.hasContentArea = contentAreaOf(display_, children[i], box);
    w.contentX = w.x + static_cast<int32_t>(box[0]);
    w.contentY = w.y + static_cast<int32_t>(box[1]);
    w.contentWidth = static_cast<int32_t>(box[2]);
    w.contentHeight = static_cast<int32_t>(box[3]);
    windows.push_back(w);
  }
  if (children) XFree(children);
  return windows;
}

bool ScreenGrabber::findWindow(const std::string& text, Window& out) const {
  // The list runs bottom first, so of several matching windows the lowest in the stack wins. An
  // empty text matches the first window listed.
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
  // The root never goes and the area is on it: no error to trap (and no
  // second round trip for watchers that read a pixel in a loop).
  if (x < 0 || y < 0 || x >= DisplayWidth(display_, screen) || y >= DisplayHeight(display_, screen)) return false;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  // The mask keeps the low 24 bits, dropping whatever a 32-bit pixel holds above the colour.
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
  // As readPixel: the root, within its bounds.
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
    ErrorTrap trap(display_);
    XWindowAttributes a;
    ::Window child = 0;
    // The translation gives the position on the root whatever the window's parent is, while a.x
    // and a.y are relative to the parent.
    if (!XGetWindowAttributes(display_, windowId, &a) ||
        !XTranslateCoordinates(display_, windowId, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
      return false;
    width = a.width;
    height = a.height;
  }
  // Read from the root, so what covers the window is what the person sees.
  cairo_surface_t* screenSurface =
      cairo_xlib_surface_create(display_, DefaultRootWindow(display_), DefaultVisual(display_, screen),
                                DisplayWidth(display_, screen), DisplayHeight(display_, screen));
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(out);
  // The negative offset moves the window's corner to the image's origin: for a window at (100,
  // 50), screen pixel (100, 50) lands on (0, 0). Parts of the window beyond the screen's edge stay
  // black.
  cairo_set_source_surface(cr, screenSurface, -x, -y);
  cairo_paint(cr);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  cairo_surface_destroy(screenSurface);
  return ok;
}

bool ScreenGrabber::click(int32_t x, int32_t y, int button) const {
  if (!hasTestExtension(display_)) return false;
  // The motion goes first so that the button event happens at (x, y). Screen -1 means the screen
  // the pointer is on.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  XFlush(display_);
  return true;
}

KeyCode ScreenGrabber::keycodeOf(const char* keysym) const {
  const KeySym sym = keysym ? XStringToKeysym(keysym) : NoSymbol;
  if (sym == NoSymbol) return 0;
  if (const KeyCode code = XKeysymToKeycode(display_, sym)) return code;
  // A character no key types (a minus sign, U+2212) gets a keycode without
  // symbols of its own, kept for the display's life: the client reads the
  // key after the mapping changed, whenever it gets to it.
  int low = 0, high = 0, perCode = 0;
  XDisplayKeycodes(display_, &low, &high);
  KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(low), high - low + 1, &perCode);
  if (!map) return 0;
  KeyCode spare = 0;
  // Searches from the highest keycode down for one whose symbols are all NoSymbol. The map holds
  // perCode entries per key, starting at low: with low 8 and perCode 7, keycode 10 starts at
  // map[14].
  for (int code = high; code >= low && spare == 0; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
    if (empty) spare = static_cast<KeyCode>(code);
  }
  XFree(map);
  if (spare == 0) return 0;
  // The same symbol fills the plain and the shifted column, so the key types it with or without
  // Shift.
  KeySym both[2] = {sym, sym};
  XChangeKeyboardMapping(display_, spare, 2, both, 1);
  XSync(display_, False);
  return spare;
}

bool ScreenGrabber::pressKey(const char* keysym, std::initializer_list<const char*> modifiers) const {
  if (!hasTestExtension(display_) || !keysym) return false;
  std::vector<KeyCode> held;
  for (const char* name : modifiers) held.push_back(keycodeOf(name));
  const KeyCode code = keycodeOf(keysym);
  // All codes are looked up before the first event is sent, so an unknown key or modifier cannot
  // leave others held down.
  if (code == 0 || std::find(held.begin(), held.end(), KeyCode{0}) != held.end()) return false;
  for (KeyCode m : held) XTestFakeKeyEvent(display_, m, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, 10);
  // Modifiers are released in reverse, after the key: Control_L and Shift_L go down in that order,
  // and Shift_L comes up first.
  for (auto m = held.rbegin(); m != held.rend(); ++m) XTestFakeKeyEvent(display_, *m, False, CurrentTime);
  XFlush(display_);
  return true;
}

bool ScreenGrabber::holdKey(const char* keysym, bool down) const {
  // The extension test also guards keycodeOf, which uses display_ unchecked.
  const KeyCode code = hasTestExtension(display_) ? keycodeOf(keysym) : 0;
  if (code == 0) return false;
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  XFlush(display_);
  return true;
}

bool ScreenGrabber::hasFocus(unsigned long id) const {
  if (!display_ || id == 0) return false;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  const ::Window root = DefaultRootWindow(display_);
  // Up from the focus window to the top-level window that holds it.
  for (int depth = 0; focus != 0 && focus != PointerRoot && focus != root && depth < 64; ++depth) {
    if (focus == id) return true;
    ::Window rootOut = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, focus, &rootOut, &parent, &children, &count)) return false;
    if (children) XFree(children);
    focus = parent;
  }
  return false;
}

bool ScreenGrabber::focusWindow(unsigned long id) const {
  if (!display_ || id == 0) return false;
  XSetInputFocus(display_, id, RevertToParent, CurrentTime);
  XFlush(display_);
  return true;
}

bool ScreenGrabber::resizeWindow(unsigned long id, int32_t width, int32_t height) const {
  if (!display_ || id == 0 || width < 1 || height < 1) return false;
  XResizeWindow(display_, id, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(display_);
  return true;
}

bool ScreenGrabber::moveWindow(unsigned long id, int32_t x, int32_t y) const {
  if (!display_ || id == 0) return false;
  XMoveWindow(display_, id, x, y);
  XFlush(display_);
  return true;
}

bool ScreenGrabber::drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const {
  // Each step runs only if the one before it succeeded, with the default button for both press and
  // release.
  if (!pressButton(fromX, fromY) || !moveTo(toX, toY)) return false;
  return releaseButton();
}

bool ScreenGrabber::pressButton(int32_t x, int32_t y, int button) const {
  if (!hasTestExtension(display_)) return false;
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  XFlush(display_);
  return true;
}

bool ScreenGrabber::moveTo(int32_t x, int32_t y) const {
  if (!hasTestExtension(display_)) return false;
  ::Window root = 0, child = 0;
  // The start values equal the target and are replaced by the pointer's present position.
  int fromX = x, fromY = y, wx = 0, wy = 0;
  unsigned int mask = 0;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &fromX, &fromY, &wx, &wy, &mask);
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i)
    XTestFakeMotionEvent(display_, -1, fromX + (x - fromX) * i / kSteps, fromY + (y - fromY) * i / kSteps, 10);
  XFlush(display_);
  return true;
}

bool ScreenGrabber::releaseButton(int button) const {
  if (!hasTestExtension(display_)) return false;
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, 10);
  XFlush(display_);
  return true;
}
