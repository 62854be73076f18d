#pragma once
// Registration of the GUI library.
//
// Whoever starts the GUI (the program entry, a test program that makes
// alerts) calls this once the system library is up; nothing of this library
// enters the plug-in manager from a static initialiser.

class GuiLibrary {
 public:
  /// Enters the GUI classes made through the plug-in manager, in this
  /// order: the alert (kAlertClassId), the popup menu (kPopupMenuClassId)
  /// the menu bar (kMenuBarClassId), the native view, the sprite, the
  /// column list, the parameter popup, the touch feedback, the help tip, the
  /// dialog builder, the key command editor, the file selector, the two
  /// progress windows and the Options dialog. Runs once; later calls do
  /// nothing.
  static void registerLibrary();
};
