#pragma once
// Registration of the persistence library.
//
// The program entry (and every test program of this library) calls, in
// order:
//   CoreLibrary::registerLibrary();
//   ... the parameter library's function ...
//   PersistenceLibrary::registerLibrary();

class ClassRegistry;

class PersistenceLibrary {
 public:
  /// Registers this library's classes with ClassRegistry::instance() and the
  /// runtime root's kernel functions (RuntimeEnvironment::registerRuntime).
  /// Runs once; later calls do nothing.
  static void registerLibrary();

  /// Enters the classes created by name, in order: "Url", "UrlWithTitle",
  /// "FileType" (Boxed::FileType), "StringDictionary", "CStringDictionary",
  /// "Association", "File", "FileDescriptor".
  static void registerClasses(ClassRegistry& registry);
};
