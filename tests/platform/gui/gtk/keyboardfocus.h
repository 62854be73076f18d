#pragma once
// Moves the X server's keyboard focus as a window manager or the user
// would (kept apart: Xlib's names clash with the system's own).

#include <gtk/gtk.h>

/// Gives the keyboard focus to window (null: to no window at all).
void setKeyboardFocus(GtkWindow* window);
