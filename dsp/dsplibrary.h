#pragma once
// Registration of the DSP library.
//
// The program entry (and every test program of this library) calls, in
// order:
//   CoreLibrary::registerLibrary();
//   ParamsLibrary::registerLibrary();
//   PersistenceLibrary::registerLibrary();
//   DspLibrary::registerLibrary();

class ClassRegistry;

class DspLibrary {
 public:
  /// Registers this library's classes with ClassRegistry::instance() and
  /// appends the "Media." formatter records to FormatterFactory's list
  /// (after the framework's "System." ones). Runs once; later calls do
  /// nothing.
  static void registerLibrary();

  /// Enters the classes created by name: "MeterDisplayModel".
  static void registerClasses(ClassRegistry& registry);
};
