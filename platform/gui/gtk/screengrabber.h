#pragma once
// Reads what an X display shows: a top-level window found by its title, its
// pixels, and a PNG of it or of the whole screen. Used by the screenshot tool
// and by the window tests, which check sampled pixels of what is on screen.
//
// A window that goes while it is being read (an X error for it) is as if it
// had not been there: the errors of its own connection never end the
// process.
//
// Owns its connection to the display. Not for the GUI thread's own display
// connection: it opens one of its own.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

class ScreenGrabber {
 public:
  /// Connects to displayName (null: DISPLAY); isOpen() tells whether it did.
  explicit ScreenGrabber(const char* displayName = nullptr);
  ~ScreenGrabber();
  ScreenGrabber(const ScreenGrabber&) = delete;
  ScreenGrabber& operator=(const ScreenGrabber&) = delete;

  bool isOpen() const { return display_ != nullptr; }
  Display* getDisplay() const { return display_; }

  struct Window {
    unsigned long id = 0;
    std::string title;
    int32_t x = 0, y = 0, width = 0, height = 0;  ///< on the screen
    /// Where the window's views lie on the screen, as the window tells
    /// (GtkContentArea); the whole window, with
    /// hasContentArea false, when it does not tell.
    int32_t contentX = 0, contentY = 0, contentWidth = 0, contentHeight = 0;
    bool hasContentArea = false;
  };
  /// The mapped top-level windows (children of the root), bottom first.
  std::vector<Window> listWindows() const;
  /// The first mapped top-level window whose title contains text; false
  /// when there is none.
  bool findWindow(const std::string& text, Window& out) const;
  /// The colour (0xRRGGBB) at (x, y) of the screen; false outside it.
  bool readPixel(int32_t x, int32_t y, uint32_t& rgb) const;
  /// The colours (0xRRGGBB, rows top first) of the screen's area at (x, y)
  /// of width x height; false (out emptied) when it is not all on screen.
  bool readArea(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<uint32_t>& out) const;
  /// Writes the area of window (the whole screen for id 0) as a PNG file;
  /// false when it cannot be read or written.
  bool writePng(unsigned long windowId, const std::string& path) const;
  /// Moves the pointer to (x, y) of the screen and clicks button there (1
  /// the primary, 3 the secondary), through the display's test extension
  /// (input as a person's); false without the extension.
  bool click(int32_t x, int32_t y, int button = 1) const;
  /// Presses and releases the key of keysym (an X keysym name such as
  /// "Return", or "U2212" for a character no key types, which then gets a
  /// spare key), with the keys of modifiers (keysym names such as
  /// "Control_L") held; false without the extension or such a key.
  bool pressKey(const char* keysym, std::initializer_list<const char*> modifiers = {}) const;
  /// Presses (down) or releases the key of keysym alone, as a person holds
  /// Shift through a drag; false without the extension or such a key.
  bool holdKey(const char* keysym, bool down) const;
  /// Presses at from, moves to to in steps and releases there.
  bool drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const;
  /// The parts of a drag on their own: button (1 the first) pressed at
  /// (x, y), the pointer moved to (x, y) in steps, the button released.
  bool pressButton(int32_t x, int32_t y, int button = 1) const;
  bool moveTo(int32_t x, int32_t y) const;
  bool releaseButton(int button = 1) const;
  /// True when the keyboard focus is in the top-level window id (on it or
  /// on a window inside it); keys pressed now reach that window.
  bool hasFocus(unsigned long id) const;
  /// Gives the top-level window id the keyboard focus, as a window manager
  /// does when a window above it closes; false without a display.
  bool focusWindow(unsigned long id) const;
  /// Resizes the top-level window id to width x height of the screen, as a
  /// window manager does; false without a display.
  bool resizeWindow(unsigned long id, int32_t width, int32_t height) const;
  /// Moves the top-level window id to x, y of the screen, as a window
  /// manager places one; false without a display.
  bool moveWindow(unsigned long id, int32_t x, int32_t y) const;

 private:
  /// The keycode that types keysym; 0 when there is none to be had.
  unsigned char keycodeOf(const char* keysym) const;

  Display* display_ = nullptr;
};
