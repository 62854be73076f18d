#pragma once
// The keys that close a window other than the main one, as a person expects
// of every dialog and tool window: Escape and Ctrl+W. A window given them
// is asked to close as its title bar's close button asks (its
// "close-request" decides what closing means: Cancel, No, or the form
// closed). A window whose keys a view host takes has the host close it
// (GtkViewHost::setClosesWindow) for a key none of its views took.
//
// Holds nothing. GUI thread only.

#include <gtk/gtk.h>

#include <cstdint>

struct KeyEvent;

class GtkCloseKeys {
 public:
  /// Makes Escape and Ctrl+W ask window (lent) to close, unless the
  /// widget with the keyboard takes them first.
  static void attach(GtkWindow* window);
  /// Whether event is a press of one of those keys (Ctrl+W without other
  /// modifiers, Escape without any).
  static bool isCloseKey(const KeyEvent& event);
};
