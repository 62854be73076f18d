#pragma once
// Registration of the core library.
//
// Each library of the application has one registration function; the program
// entry (and every test program) calls them in subsystem order, before
// anything is created by name:
//   CoreLibrary::registerLibrary();      // object model (this library)
//   ... the parameter, persistence, ... libraries' functions, in order
// Registration never relies on the order of static initialisers across files.

class CoreLibrary {
 public:
  /// Enters the core classes created by name ("Object", the boxed values)
  /// in the class registry, appends the "System." formatter records,
  /// installs the message factory the signal handler uses for "changed", and
  /// arranges ClassRegistry::destroyInstance at process exit.
  /// Runs once; later calls do nothing.
  static void registerLibrary();
};
