#pragma once
// Where a window's views lie within it, told on the window itself: on an
// X11 display the property kProperty of the window's X window holds x, y,
// width and height (32-bit cardinals, window coordinates), so a program
// looking at the screen (the screenshot tool, window tests) finds the views
// below a menu bar or beside other widgets. Other displays are not told.
//
// GUI thread only.

#include <gtk/gtk.h>

#include <array>

class GtkContentArea {
 public:
  static constexpr const char* kProperty = "_DOVRIN_CONTENT_AREA";
  using Box = std::array<long, 4>;

  /// Tells area's window where area lies when that differs from published
  /// (which then holds it). False when it could not (area not shown, not on
  /// X11) or nothing changed.
  static bool publish(GtkWidget* area, Box& published);
};
