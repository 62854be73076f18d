#pragma once
// Registration of the boxed value classes that are created by name.

class ClassRegistry;

class BoxedClasses {
 public:
  /// Enters "Boxed::UID" ("UID"), "Boxed::Variant" ("Variant"),
  /// "Boxed::String" ("String"), "Boxed::DateTime" ("DateTime"),
  /// "Boxed::Point" ("Point"), "Boxed::Rect" ("Rect") and "Boxed::MouseEvent"
  /// in registry. Boxed::Formatter stays unregistered. Called from the core
  /// library's registration; records already entered are not entered again.
  static void registerClasses(ClassRegistry& registry);
};
