#pragma once
// The GUI library's popup menu, for the views that offer a context menu.

class IMenu;

/// A new popup menu (count 1, the caller releases it), or null when the
/// plug-in manager cannot make one.
IMenu* createPopupMenu();
