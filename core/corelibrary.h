#pragma once
// Registration of the core library.
//
// Each library of the application has one registration function, which
// registers the libraries it needs first: a program or test program calls
// the function of the highest library it uses (and of any library beside
// that one it also wants), before anything is created by name, and the
// order below follows. The core needs none of the others.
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
