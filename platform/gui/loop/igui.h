#pragma once
// The GUI library's main object: initialisation with the program's module,
// the run loop, its end and the shutdown.

#include <cstdint>

#include "platform/gui/loop/idescriptorsource.h"
#include "platform/gui/loop/iidletask.h"
#include "platform/gui/loop/imodule.h"

class IGui : public IUnknown {
 public:
  static constexpr UID iid{0x0B4E7F62, 0x3D19, 0x4C2A, 0xB6, 0x70, 0x58, 0xE1, 0x9C, 0x04, 0xAD, 0x37};

  /// Makes the GUI ready for module (lent until shutdown). False when the
  /// GUI is already initialised.
  virtual bool initialize(IModule* module) = 0;
  /// Starts the module from inside the loop, then runs the loop until it
  /// ends. Answers the exit code: the one given to quit, or 1 when the
  /// module did not start (the loop then never runs).
  virtual int32_t runLoop() = 0;
  /// Shuts the GUI down: stops the module once when it was started, and
  /// forgets it. Later calls do nothing until the next initialize.
  virtual void shutdown() = 0;
  /// The quit check: true when the loop is already ending. flags: 0.
  virtual bool isQuitting(int32_t flags) const = 0;
  /// Ends the run loop after the pass under way.
  virtual void quit(int32_t exitCode) = 0;
  /// One pass of the loop now (re-entrant).
  virtual void processPendingEvents() = 0;
  /// The idle list (tasks lent; see RunLoop).
  virtual bool addIdleTask(IIdleTask* task) = 0;
  virtual bool removeIdleTask(IIdleTask* task) = 0;
  /// The descriptor sources that wake the loop (lent; see RunLoop).
  virtual bool addDescriptorSource(IDescriptorSource* source) = 0;
  virtual bool removeDescriptorSource(IDescriptorSource* source) = 0;

 protected:
  ~IGui() = default;
};

/// The process's GUI object (lent; lives until the process ends).
IGui* GetGUI();
