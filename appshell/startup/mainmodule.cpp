/*
 * Ties the framework's life to the GUI's run loop: start runs the initialisers and then looks for
 * an application to take the command line, and stop undoes this and gives up the instance lock.
 */
#include "appshell/startup/mainmodule.h"

#include "appshell/application/application.h"
#include "appshell/startup/commandlinearguments.h"
#include "appshell/startup/programentry.h"
#include "core/object/classregistry.h"
#include "platform/gui/loop/igui.h"
#include "platform/system/files/instancelock.h"

MainModule& MainModule::instance() {
  static MainModule* module = new MainModule;
  return *module;
}

MainModule::~MainModule() = default;

tresult MainModule::queryInterface(const UID& iid, void** out) {
  return provideInterface<IModule>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool MainModule::start() {
  if (!ClassRegistry::instance().runInitializers()) return false;
  if (Application* app = Application::getCurrent()) {
    static const CommandLineArguments kNone;
    // Called even when no arguments were set, then with an empty list.
    app->processCommandLine((commandLine_ ? *commandLine_ : kNone).arguments);
  }
  return true;
}

void MainModule::stop() {
  ProgramEntry::appShutdown();
  GetGUI()->shutdown();
  // Comes last, so the lock stays held until both shutdowns have returned.
  releaseLock();
}

IApplication* MainModule::getApplication() {
  Application* app = Application::getCurrent();
  return app ? static_cast<IApplication*>(app) : nullptr;
}

void MainModule::holdLock(std::unique_ptr<InstanceLock> lock) {
  releaseLock();
  lock_ = std::move(lock);
}

void MainModule::releaseLock() {
  if (!lock_) return;
  lock_->unlock();
  lock_.reset();
}
