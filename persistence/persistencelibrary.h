#pragma once
// Registration of the persistence library.
//
// Registers the parameter library (and through it the core) first.

class ClassRegistry;

class PersistenceLibrary {
 public:
  /// The parameter library, then this library's classes with
  /// ClassRegistry::instance() and the
  /// runtime root's kernel functions (RuntimeEnvironment::registerRuntime).
  /// Runs once; later calls do nothing.
  static void registerLibrary();

  /// Enters the classes created by name, in order: "Url", "UrlWithTitle",
  /// "FileType" (Boxed::FileType), "StringDictionary", "CStringDictionary",
  /// "Association", "File", "FileDescriptor".
  static void registerClasses(ClassRegistry& registry);
};
