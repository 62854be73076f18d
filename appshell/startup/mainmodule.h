#pragma once
// The program's module as the GUI library talks to it: one object for the
// process (never freed) that starts the framework from inside the run loop,
// stops it when the GUI shuts down, and holds the single-instance lock.

#include <memory>

#include "core/object/object.h"
#include "platform/gui/loop/imodule.h"

class InstanceLock;
struct CommandLineArguments;

class MainModule final : public Object, public IModule {
 public:
  /// The process's module (lent; never freed).
  static MainModule& instance();

  /// IModule (retained), then as Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Marks the class registry started and runs its start-up list (the
  /// runtime root, and through it Application::startup); false at the first
  /// initialiser that fails. Then hands the command line to the current
  /// application. True.
  bool start() override;
  /// ProgramEntry::appShutdown (which runs once), the GUI's shutdown, and
  /// the lock released.
  void stop() override;
  /// The current application's interface (lent), or null.
  IApplication* getApplication() override;

  /// The lock held (lent), or null.
  InstanceLock* getLock() const { return lock_.get(); }
  /// Holds lock from now on (a lock held before is released first).
  void holdLock(std::unique_ptr<InstanceLock> lock);
  /// Unlocks and drops the lock (nothing when none is held).
  void releaseLock();

  /// The arguments handed to the application at start (lent; null: none).
  void setCommandLine(const CommandLineArguments* arguments) { commandLine_ = arguments; }

 private:
  MainModule() = default;
  ~MainModule() override;
  std::unique_ptr<InstanceLock> lock_;
  const CommandLineArguments* commandLine_ = nullptr;
};
