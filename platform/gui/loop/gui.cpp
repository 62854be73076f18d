/*
 * Ties the life of one program module to the run loop: initialize stores the module, runLoop
 * starts it before the first pass, and shutdown stops it and permits another initialize. The
 * remaining calls go straight to the loop.
 */
#include "platform/gui/loop/gui.h"

#include "platform/gui/loop/runloop.h"

Gui& Gui::instance() {
  static Gui* gui = new Gui(RunLoop::instance());
  return *gui;
}

IGui* GetGUI() { return &Gui::instance(); }

tresult Gui::queryInterface(const UID& iid, void** out) {
  if (!out) return kInvalidArgument;
  return lendInterface<IGui>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

bool Gui::initialize(IModule* module) {
  if (initialized_) return false;
  initialized_ = true;
  started_ = false;
  shuttingDown_ = false;
  module_ = module;
  // A quit left over from an earlier run would end the next run before its first pass.
  loop_.reset();
  return true;
}

int32_t Gui::runLoop() {
  if (module_ && !started_) {
    // Set before start() and kept when it fails, so a later shutdown still calls stop().
    started_ = true;
    if (!module_->start()) return 1;
  }
  return loop_.run();
}

void Gui::shutdown() {
  if (!initialized_ || shuttingDown_) return;
  // The module's stop may shut the GUI down again: that call does nothing.
  shuttingDown_ = true;
  if (module_ && started_) module_->stop();
  module_ = nullptr;
  // Cleared only after stop() has returned, so an initialize made from inside stop() is refused.
  initialized_ = false;
  shuttingDown_ = false;
}

bool Gui::isQuitting(int32_t) const { return loop_.isQuitting(); }

void Gui::quit(int32_t exitCode) { loop_.quit(exitCode); }

void Gui::processPendingEvents() { loop_.processPendingEvents(); }

bool Gui::addIdleTask(IIdleTask* task) { return loop_.addIdleTask(task); }

bool Gui::removeIdleTask(IIdleTask* task) { return loop_.removeIdleTask(task); }

bool Gui::addDescriptorSource(IDescriptorSource* source) { return loop_.addDescriptorSource(source); }

bool Gui::removeDescriptorSource(IDescriptorSource* source) { return loop_.removeDescriptorSource(source); }
