#pragma once
// The headless GUI library's main object over the process's run loop.

#include "platform/gui/loop/igui.h"

class RunLoop;

class Gui final : public IGui {
 public:
  /// The process's GUI (never destroyed), over RunLoop::instance().
  static Gui& instance();
  explicit Gui(RunLoop& loop) : loop_(loop) {}

  // Not counted: retain and release answer 1.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  bool initialize(IModule* module) override;
  int32_t runLoop() override;
  void shutdown() override;
  bool isQuitting(int32_t flags) const override;
  void quit(int32_t exitCode) override;
  void processPendingEvents() override;
  bool addIdleTask(IIdleTask* task) override;
  bool removeIdleTask(IIdleTask* task) override;
  bool addDescriptorSource(IDescriptorSource* source) override;
  bool removeDescriptorSource(IDescriptorSource* source) override;

  IModule* getModule() const { return module_; }
  bool isInitialized() const { return initialized_; }

 private:
  RunLoop& loop_;
  IModule* module_ = nullptr;
  bool initialized_ = false;
  bool started_ = false;
  bool shuttingDown_ = false;
};
