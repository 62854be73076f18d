#pragma once

#include <cstdint>

#include "appshell/timers/idletimer.h"
#include "core/async/iasyncoperation.h"
#include "core/object/objectreference.h"
#include "remote/components/remotecomponent.h"

class BatchOperation;
class ClientRootComponent;
class FirmwarePackageCheck;

/// The client side of a speaker's firmware-update block ("firmwareupdate",
/// parameter list "FirmwareUpdate"): it checks the package selected in the
/// DFU list, uploads its three files to the speaker through the remote file
/// operations, starts the update on the device and follows it through the
/// device's status texts.
///
/// Device parameters, by tag: 0 "do_update", 1 "title", 2 "msg1", 3 "msg2",
/// 4 "progress", 5 "checkupdate", 6 "cancel", 7 "updatestate". Local ones
/// (toggles whose controller is the component): 100 "checkUpdate", 101
/// "reset", 102 "execute", 103 "refresh". "updatestate": 0 none, 1 confirm,
/// 2 file transfer, 3 update in progress, 4 complete (see UpdateState).
///
/// An execute while one is running (checking, uploading or waiting to
/// start the device) is refused and changes nothing. A package is checked
/// whole (FirmwarePackageCheck) before any byte goes out; a refused one ends
/// in state 4 with its reason in "title". After the upload the device is
/// started 500 ms later by a timer, so the run loop keeps turning. Then the
/// update waits in state 3 for the device to install it: a device that
/// reports nothing ("title", "msg1", "msg2", "progress", "do_update") for
/// kInstallWaitMs ends it in state 4 with kGaveUp in "title" (a device that
/// asked for a power cycle is done and no longer watched). "cancel" (tag 6)
/// goes to the device and puts the update back to state 0 whatever runs.
///
/// Properties: "hasSelection", "hasListItems" (of the DFU list); others as
/// UniversalComponent. While an update runs the component holds itself, its
/// package check and its batch; the DFUInspector is lent. GUI thread only.
class FirmwareUpdateComponent : public RemoteComponent, public IAsyncCompletionHandler {
  DECLARE_CLASS(FirmwareUpdateComponent, RemoteComponent)
 public:
  enum Tags : int32_t {
    kDoUpdate = 0,
    kTitle = 1,
    kMessage1 = 2,
    kMessage2 = 3,
    kProgress = 4,
    kCheckUpdateAvailable = 5,
    kCancel = 6,
    kUpdateState = 7,
    kCheckUpdate = 100,
    kReset = 101,
    kExecute = 102,
    kRefresh = 103,
  };
  enum UpdateState : int32_t {
    kNone = 0,
    kConfirm = 1,
    kFileTransferInProgress = 2,
    kUpdateInProgress = 3,
    kComplete = 4,
  };
  /// The property that says whether a speaker of the list is selected.
  static constexpr const char* kHasSelection = "hasSelection";
  /// Pause between the end of the upload and the start on the device (ms).
  static constexpr int64_t kStartDelayMs = 500;
  /// How long a started device may report nothing before the update is
  /// given up (ms), and what "title" says then.
  static constexpr int64_t kInstallWaitMs = 120000;
  static constexpr const char* kGaveUp =
      "The speaker reported nothing for 2 minutes: the update was given up. Check its firmware version.";

  /// Adds the start-up step (order 100) that enters the class in the
  /// component factory registry, where the component-model builder finds it
  /// by its class name. Later calls do nothing.
  static void registerInitializer();
  /// The step itself: enters the class in the component factory registry.
  static bool addFactory();

  /// Empty name (the class factory): adds the local parameters. The
  /// DFUInspector is the one start-up made: without one there is no package
  /// to choose, and an update ends incomplete.
  FirmwareUpdateComponent();
  /// Copies the power-cycle-seen flag with the base; the copy runs nothing.
  FirmwareUpdateComponent(const FirmwareUpdateComponent& other);
  /// Stops what runs (the batch is cancelled, the timer stopped) and
  /// disconnects from the DFUInspector.
  ~FirmwareUpdateComponent() override;

  /// IAsyncCompletionHandler (retained), then as RemoteComponent.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(RemoteComponent)

  /// Sets notifyController on "msg1", "msg2" and "do_update" and connects to
  /// the DFUInspector when there is one (any message of it signals
  /// "propertyChanged" here);
  /// then as Component.
  tresult initialize(IUnknown* context) override;
  /// Disconnects the slots, then as Component.
  tresult terminate() override;

  /// The local tags (see the class); then every parameter to the remote
  /// root. True.
  bool paramChanged(IParameter* parameter) override;
  /// "changed" of "msg1"/"msg2" (a "power cycle" in any case marks the
  /// update as one that ends with a power cycle) and "do_update" (back to 0
  /// without such a text: state 4); the package check's end.
  void notify(ISubject* subject, IMessage& message) override;
  /// The batch's end: see onTransferCompleted.
  void onCompletion(IAsyncOperation& operation) override;
  bool getProperty(Variant& value, const CString& name) override;

  /// The end of the upload with its final state: 2 starts the device after
  /// kStartDelayMs, 3 gives state 4 with "Firmware update file transfer
  /// failure!", anything else state 0.
  void onTransferCompleted(int32_t state);

  bool isPowerCycleSeen() const { return powerCycleSeen_; }
  /// True from an accepted execute until the device was started or the
  /// update ended otherwise.
  bool isBusy() const { return phase_ != Phase::kIdle; }
  /// True while a started device is given time to report (state 3).
  bool isWaitingForDevice() const { return installWatch_.isRegistered(); }
  /// The running upload (lent), or null.
  BatchOperation* getBatch() const { return batch_.get(); }
  /// The running upload's operation (lent; its cancel is the progress
  /// window's), or null.
  IAsyncOperation* getTransfer() const { return transfer_.get(); }

 private:
  enum class Phase { kIdle, kChecking, kUploading, kWaiting };

  /// A one-shot timer of the component that runs one of its members.
  class StartTimer final : public IdleTimer {
   public:
    StartTimer(FirmwareUpdateComponent& owner, void (FirmwareUpdateComponent::*run)()) : owner_(owner), run_(run) {}
    tresult queryInterface(const UID& iid, void** out) override;
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    void onTimer() override { (owner_.*run_)(); }

   private:
    FirmwareUpdateComponent& owner_;
    void (FirmwareUpdateComponent::*run_)();
  };

  IParameter* param(int32_t tag) const { return findParameterByTag(tag); }
  void setLocal(int32_t tag, const Variant& value);
  void resetUpdate();
  void executeUpdate();
  /// The package check ended: uploads or ends in state 4.
  void onCheckFinished();
  /// Adds the store of fileName to remoteFolder to the batch.
  bool queueUpload(BatchOperation& batch, ClientRootComponent& root, const char* fileName, const char* remoteFolder);
  void startOnDevice();
  /// (Re)starts the wait for the device's next report.
  void watchDevice();
  /// The device reported nothing in time: state 4 with kGaveUp.
  void giveUpWaiting();
  /// Stops what runs and puts the update back to state 0.
  void cancelUpdate();
  /// Ends the running update: state, title (when not empty), phase idle.
  void endUpdate(int32_t state, const String& title);
  /// The SpeakerRootComponent at the top of the tree (lent), or null.
  ClientRootComponent* findDeviceRoot() const;
  void onInspectorMessage(IMessage& message);

  bool powerCycleSeen_ = false;
  Phase phase_ = Phase::kIdle;
  ObjectReference<FirmwarePackageCheck> check_;
  ObjectReference<BatchOperation> batch_;
  ObjectReference<IAsyncOperation> transfer_;
  ObjectReference<FirmwareUpdateComponent> self_;  // while an update runs
  StartTimer startTimer_{*this, &FirmwareUpdateComponent::startOnDevice};
  StartTimer installWatch_{*this, &FirmwareUpdateComponent::giveUpWaiting};
};
