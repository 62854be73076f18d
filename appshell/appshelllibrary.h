#pragma once
// Registration of the application shell library.
//
// Registers first, in this order, the resources, the persistence library
// (with the parameter and core libraries before it) and the GUI library.

class ClassRegistry;

class AppShellLibrary {
 public:
  /// The libraries above, then the shell's classes with
  /// ClassRegistry::instance(); adds the
  /// list items' clipboard exporter to its start-up list ("ListViewItem",
  /// order 100, with the matching terminator), the option manager's
  /// terminator (order 1000) and announces the
  /// application's commands to the static command list. Runs once; later
  /// calls do nothing.
  static void registerLibrary();

  /// Enters the classes created by name, in order: "Application",
  /// "ApplicationSpecifics", "Win32ApplicationSpecifics",
  /// "MacOSApplicationSpecifics", "IosApplicationSpecifics",
  /// "DebugMenuComponent", "ScriptErrorReporter", "UserControl",
  /// "ItemModel", "ListViewModel", "ListViewItem", "UserOption",
  /// "UserOptionList", "CommandOption", "CommandSchemeOption",
  /// "CommandEditorOption".
  static void registerClasses(ClassRegistry& registry);
};
