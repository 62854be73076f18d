#pragma once
// The process entry of Dovrin Control and what runs before the GUI
// library's run loop starts and after it ends.
//
// A normal run: libraries registered in their fixed order (the product's
// last) -> process signals installed -> command line collected -> GUI
// initialised with the module -> application made -> the product's
// classes and data -> single-instance lock -> application
// initialised -> run loop (inside it the module starts the framework and
// the application's start-up) -> appShutdown (terminators, the
// application's shutdown, plug-ins) -> when a restart was asked for: the
// lock released and the program started again with "/restart" -> GUI
// shutdown -> lock released.

/// What the product's layers above the shell add to the start-up. Either
/// function may be null.
struct ProductSteps {
  /// Right after the shell's libraries: the product's libraries, in their
  /// order (with their kernel initializers and terminators).
  void (*registerLibraries)() = nullptr;
  /// Makes the application object (it becomes the current application and
  /// a child of the runtime root) with the product's classes and data.
  /// Without it the shell makes a plain Application "speakerapp".
  void (*createApplication)() = nullptr;
  /// Right after the application object is made, before the lock: the
  /// product's own classes and data (the component model).
  void (*createProduct)() = nullptr;
  /// Right after the run loop ended, before the application's shutdown:
  /// the product closes what shows the application (its windows), while
  /// what they show still exists.
  void (*afterRunLoop)() = nullptr;
};

class ProgramEntry {
 public:
  /// The program: answers the exit code (the run loop's, or 0 when the loop
  /// never ran: another instance runs, or the GUI did not start). steps
  /// (copied) are run at their places.
  static int run(int argc, char** argv, const ProductSteps& steps = {});

  /// Registers the libraries of the program in their order: resources,
  /// core, parameters, persistence, GUI, shell, then the product's
  /// (ProductSteps::registerLibraries of the run). Later calls do nothing.
  static void registerLibraries();

  /// Before the loop: true when the run loop is to run. When another
  /// instance holds the lock: the application is initialised (for its
  /// texts), the window manager is asked to bring the other instance
  /// forward and, when it cannot, "An instance of $APPNAME is already
  /// running." is written on the console (never a window to answer, so the
  /// second start ends at once); then the class registry is destroyed, the
  /// GUI shut down, the lock released, and the answer is false.
  static bool appStartup();
  /// After the loop: the class registry terminates (the runtime root, and
  /// with it the application's shutdown), then the plug-ins. Runs once per
  /// appStartup; the module's stop asks again and is not served twice.
  static void appShutdown();
};
