#pragma once
// The runtime root: the one component named "root" at the top of the
// application's tree. The application object and every singleton component
// are its children, so initialising, terminating and asking whether the
// application may quit reach the whole tree through it. It carries the host
// application's identity (id, title, company, version), the quit and
// restart flags the program entry reads, and it is the application's
// handler in the GUI library's command table.
//
// Life:
//   registerRuntime()           the kernel initializer/terminator "Runtime" (order 900)
//   the shell fills the identity, adds the application, publish()
//   kernel start: initialize(root) runs down the tree
//   kernel shutdown: terminate(), "destroyed" to the observers, children released

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "params/components/component.h"
#include "params/components/hostappinfo.h"
#include "platform/gui/icommandtable.h"

class IAlert;

class RuntimeEnvironment : public Component, public IHostAppInfoProvider, public ICommandTableHandler {
  DECLARE_CLASS_ABSTRACT(RuntimeEnvironment, Component)
 public:
  /// The root (lent; made on first use, lives for the process).
  static RuntimeEnvironment& instance();

  /// Adds the kernel initializer and terminator "Runtime" (order 900).
  /// Called by PersistenceLibrary::registerLibrary (the root's theme is
  /// loaded through that library's urls and files); later calls do nothing.
  static void registerRuntime();
  /// The initializer: the root's initialize with its own IComponent as the
  /// context; true when that answers 0 (a failing child stops the start-up).
  [[nodiscard]] static bool initializeRuntime();
  /// The terminator: terminate, then "destroyed" signalled at once to the
  /// root's observers, then every child removed and released.
  static void terminateRuntime();

  /// IHostAppInfoProvider (retained) first, then ICommandTableHandler, then
  /// as Component.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Component)

  // --- identity ---
  const CString& getApplicationID() const { return applicationID_; }
  void setApplicationID(const CString& id) { applicationID_ = id; }
  const String& getCompany() const { return company_; }
  void setCompany(const String& company) { company_ = company; }
  const String& getVersion() const { return version_; }
  void setVersion(const String& version) { version_ = version; }

  /// Publishes the root's scripting interface in the object table under the
  /// application id and under "hostapp", so both names reach it. False
  /// without an application id.
  [[nodiscard]] bool publish();
  /// Withdraws both entries (those that still name the root).
  void unpublish();

  // --- flags set by the application's quit and restart, read by the entry ---
  bool isQuitInProgress() const { return quitInProgress_; }
  void setQuitInProgress(bool state) { quitInProgress_ = state; }
  bool isRestartRequested() const { return restartRequested_; }
  void setRestartRequested(bool state) { restartRequested_ = state; }
  /// Set by the application's shutdown when what it had to save could not
  /// be written: the program then ends with exit code 1.
  bool isSaveFailed() const { return saveFailed_; }
  void setSaveFailed(bool state) { saveFailed_ = state; }

  // IHostAppInfoProvider
  /// applicationID as "ASCI" text; the title, or the name ("root") when the
  /// title is empty; version; company.
  void getHostAppInfo(HostAppInfo& info) override;

  // ICommandTableHandler: commands of the GUI library's table go down the tree.
  bool interpretCommand(const CommandDescription& command) override;
  using Component::interpretCommand;

 protected:
  RuntimeEnvironment();
  /// Removes the remaining children (releasing them).
  ~RuntimeEnvironment() override;

 private:
  CString applicationID_;
  String company_;
  String version_;
  bool quitInProgress_ = false;
  bool restartRequested_ = false;
  bool saveFailed_ = false;
};

/// Singleton holder (core/object/singleton.h) for the components reached by
/// path: the runtime root takes the singleton as a child, and owns it from
/// then on. False (the reference stays with the caller) when the root cannot
/// take it.
struct RootHeld {
  static bool hold(ObjectNode* made) { return RuntimeEnvironment::instance().addChild(made); }
};

/// The GUI library's alert made through the plug-in manager, or null when it
/// cannot be made (also before GuiLibrary::registerLibrary has entered the
/// class).
[[nodiscard]] ObjectReference<IAlert> createAlert();
