#include "appshell/startup/programentry.h"

#include <memory>

#include "appshell/application/application.h"
#include "appshell/appshelllibrary.h"
#include "appshell/startup/commandlinearguments.h"
#include "appshell/startup/mainmodule.h"
#include "appshell/startup/processsignalwatcher.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/object/translatedstring.h"
#include "params/components/runtimeenvironment.h"
#include "platform/gui/loop/igui.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/windowmanager.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/instancelock.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/system/kernel/console.h"
#include "platform/system/kernel/processsignals.h"
#include "platform/system/systemlibrary.h"

namespace {

const TranslatedString kAlreadyRunning("Application", "An instance of $APPNAME is already running.");

bool gShutdownDone = true;
ProductSteps gSteps;

}  // namespace

void ProgramEntry::registerLibraries() {
  static bool registered = false;
  AppShellLibrary::registerLibrary();  // with every library below it, in order
  if (registered) return;
  registered = gSteps.registerLibraries != nullptr;
  if (registered) gSteps.registerLibraries();
}

bool ProgramEntry::appStartup() {
  gShutdownDone = false;
  MainModule& module = MainModule::instance();
  if (!GetGUI()->initialize(static_cast<IModule*>(&module))) return false;
  if (gSteps.createApplication)
    gSteps.createApplication();
  else  // the runtime root keeps it
    (void)ObjectReference<Application>::adopt(
        new Application(CString("speakerapp"), String("Korvalis"), String("Dovrin Control"), String("1.5.0.58513")));
  if (gSteps.createProduct) gSteps.createProduct();
  Application* app = Application::getCurrent();
  if (!app) return true;
  bool heldElsewhere = false;
  if (app->isSingleInstance()) {
    auto lock = std::make_unique<InstanceLock>();
    InstanceLock::Result held = lock->acquire(app->getApplicationID());
    module.holdLock(std::move(lock));
    // Without a lock file the program still runs; it only cannot tell a
    // second instance.
    if (held == InstanceLock::kFailed) DebugPrintCString("### Warning: the single-instance lock is not available\n");
    heldElsewhere = held == InstanceLock::kHeldElsewhere;
  }
  app->initialize();
  if (!heldElsewhere) return true;
  if (!WindowManager::instance().activateOtherInstance(1)) {
    // Said on the console, with or without a display: a window would keep
    // this process waiting for an answer that changes nothing.
    const String& text = kAlreadyRunning.getText();
    Console::instance().reportEvent({1, std::u16string(text.data(), static_cast<size_t>(text.length()))});
  }
  ClassRegistry::destroyInstance();
  GetGUI()->shutdown();
  module.releaseLock();
  gShutdownDone = true;  // nothing of the framework ran
  return false;
}

void ProgramEntry::appShutdown() {
  if (gShutdownDone) return;
  gShutdownDone = true;
  ClassRegistry::instance().terminate();
  GetPlugInManager()->terminatePlugIns();
}

int ProgramEntry::run(int argc, char** argv, const ProductSteps& steps) {
  gSteps = steps;
  MarkMainThread();
  registerLibraries();
  ProcessSignals::install();
  CommandLineArguments arguments = CommandLineArguments::fromMain(argc, argv);
  MainModule& module = MainModule::instance();
  module.setCommandLine(&arguments);
  int exitCode = 0;
  // Watching from the start: a signal while the start waits for an answer
  // (an alert) ends that wait and the program.
  ProcessSignalWatcher watcher;
  watcher.setStarting(true);
  watcher.start(0);
  if (appStartup()) {
    watcher.setStarting(false);
    if (watcher.wasQuitRequestedWhileStarting()) {
      // Quits in the loop's first pass, once the program has started.
      RunLoop::instance().reset();
      RunLoop::instance().postInput([&watcher] { watcher.quitApplication(); });
    }
    exitCode = GetGUI()->runLoop();
    watcher.stop();
    if (gSteps.afterRunLoop) gSteps.afterRunLoop();
    appShutdown();
    if (RuntimeEnvironment::instance().isSaveFailed()) exitCode = 1;  // said on the console already
    if (RuntimeEnvironment::instance().isRestartRequested()) {
      // The new process must find the lock free.
      module.releaseLock();
      GetExecutableLoader()->restartProgram({"/restart"});
    }
    GetGUI()->shutdown();
    module.releaseLock();
  }
  module.setCommandLine(nullptr);
  return exitCode;
}
