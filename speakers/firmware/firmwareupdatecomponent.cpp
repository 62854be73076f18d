/*
 * Drives a firmware update as a chain of callbacks: paramChanged takes the button press,
 * executeUpdate starts the package check, onCheckFinished builds and runs the upload batch,
 * onTransferCompleted arms a short timer and startOnDevice sets "do_update". phase_ tells which
 * link is running, and self_ keeps the component alive until endUpdate, where failure, cancel and
 * the hand-over to the device all meet. After the hand-over phase_ is idle again: notify follows
 * the device's parameters while installWatch_ limits how long it may stay silent.
 */
#include "speakers/firmware/firmwareupdatecomponent.h"

#include <string>

#include "appshell/batch/batchoperation.h"
#include "core/object/classregistry.h"
#include "core/object/translatedstring.h"
#include "core/signals/message.h"
#include "core/text/utf8.h"
#include "params/components/componentfactoryregistry.h"
#include "params/parameters/iparameter.h"
#include "platform/zelnet/zelnet.h"
#include "remote/files/filetransfertask.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/firmware/dfuinspector.h"
#include "speakers/firmware/dfupackagelistmodel.h"
#include "speakers/firmware/firmwarepackagecheck.h"

DEFINE_CLASS(FirmwareUpdateComponent, RemoteComponent, "FirmwareUpdateComponent");

namespace {

const TranslatedString kIncomplete("DFUInspector", "DFU package is incomplete!");
const TranslatedString kTransferFailure("DFUInspector", "Firmware update file transfer failure!");
const TranslatedString kTransferTitle("DFUInspector", "Transfering files...");

/// Initializer order of the factory entry.
constexpr int32_t kRegistrationOrder = 100;

/// The files of a package in upload order, with the device folder each goes to.
struct Upload {
  const char* file;
  // Put before the file name as it stands, so it is empty or ends with a slash.
  const char* remoteFolder;
};
constexpr Upload kUploads[] = {{FirmwarePackageCheck::kScriptName, ""},
                               {FirmwarePackageCheck::kChecksumName, ""},
                               {FirmwarePackageCheck::kImageName, "DFU/"}};

// Lowers ASCII letters only. Bytes of multi-byte UTF-8 characters lie outside 'A' to 'Z' and pass
// unchanged, so "Power Cycle" becomes "power cycle" and other scripts stay intact.
std::string lowerUtf8(const String& text) {
  std::string out = toUtf8(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

bool FirmwareUpdateComponent::addFactory() {
  return ComponentFactoryRegistry::instance()->addFactory(CString(kClassInfo.getName()), kClassInfo.getFactory());
}

void FirmwareUpdateComponent::registerInitializer() {
  static bool done = false;
  if (done) return;
  done = true;
  ClassRegistry::instance().addInitializer(&FirmwareUpdateComponent::addFactory, kRegistrationOrder,
                                           "FirmwareUpdateComponent");
}

// The timer is a member of the component and its retain and release count nothing, so a pointer
// obtained here does not keep it alive.
tresult FirmwareUpdateComponent::StartTimer::queryInterface(const UID& iid, void** out) {
  return lendInterface<IIdleTask>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

FirmwareUpdateComponent::FirmwareUpdateComponent() {
  ParamContainer& params = getParams();
  // Each local parameter gets this component as controller under its own tag, which is how a press
  // reaches the switch in paramChanged.
  for (auto [name, tag] : {std::pair{"checkUpdate", kCheckUpdate}, std::pair{"reset", kReset},
                           std::pair{"execute", kExecute}, std::pair{"refresh", kRefresh}})
    if (IParameter* p = params.addParam(CString(name), tag)) {
      p->setController(asParameterController(), tag);
      // Buttons: every press acts, also when the toggle is still 1 from the last.
      p->setFlag(ParamFlags::kSignalAlways, true);
    }
}

// check_, batch_, transfer_ and self_ start empty and phase_ idle, whatever the source is doing.
// The timers are built anew and bound to the copy, not to the source.
FirmwareUpdateComponent::FirmwareUpdateComponent(const FirmwareUpdateComponent& other)
    : RemoteComponent(other), IAsyncCompletionHandler(), powerCycleSeen_(other.powerCycleSeen_) {}

// Cuts off whatever could still call into this object. The wait for the device runs after
// endUpdate has dropped self_, so destruction can come while installWatch_ is armed.
FirmwareUpdateComponent::~FirmwareUpdateComponent() {
  startTimer_.stop();
  installWatch_.stop();
  if (transfer_) transfer_->setCompletionHandler(nullptr);
  if (check_) check_->removeObserver(asObserver());
  getSlots().removeAll();
}

tresult FirmwareUpdateComponent::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAsyncCompletionHandler>(this, iid, out) ? kResultOk
                                                                   : RemoteComponent::queryInterface(iid, out);
}

tresult FirmwareUpdateComponent::initialize(IUnknown* context) {
  // Every report of the device, which also tells that it is still at work.
  for (int32_t tag : {kTitle, kMessage1, kMessage2, kProgress, kDoUpdate})
    if (IParameter* p = param(tag)) p->setFlag(ParamFlags::kNotifyController, true);
  // A button: every press goes to the device, also a second one.
  if (IParameter* p = param(kCancel)) p->setFlag(ParamFlags::kSignalAlways, true);
  if (DFUInspector* inspector = DFUInspector::peekInstance())
    (void)getSlots().connect(static_cast<ISubject*>(inspector), "", this, &FirmwareUpdateComponent::onInspectorMessage);
  return RemoteComponent::initialize(context);
}

tresult FirmwareUpdateComponent::terminate() {
  getSlots().removeAll();
  return RemoteComponent::terminate();
}

// The message's content does not matter: "hasSelection" and "hasListItems" are computed from the
// list on each request, so listeners only need to ask again.
void FirmwareUpdateComponent::onInspectorMessage(IMessage&) {
  Message changed("propertyChanged");
  signal(changed);
}

void FirmwareUpdateComponent::setLocal(int32_t tag, const Variant& value) {
  if (IParameter* p = param(tag)) p->setValue(value, false);
}

bool FirmwareUpdateComponent::paramChanged(IParameter* parameter) {
  if (!parameter) return false;
  switch (parameter->getTag()) {
    case kCheckUpdate:
      // Only shows the confirm state; nothing is checked or sent until "execute".
      setLocal(kUpdateState, kConfirm);
      break;
    case kReset:
      resetUpdate();
      break;
    case kExecute:
      executeUpdate();
      break;
    case kRefresh:
      if (DFUInspector* inspector = DFUInspector::peekInstance()) inspector->refresh();
      break;
    case kCancel:
      (void)RemoteComponent::paramChanged(parameter);  // the device hears of it first
      cancelUpdate();
      return true;
    default:
      break;
  }
  (void)RemoteComponent::paramChanged(parameter);
  return true;
}

// The operation is copied into a local reference before its cancel, because onTransferCompleted
// clears transfer_ and may run inside that call.
void FirmwareUpdateComponent::cancelUpdate() {
  ObjectReference<FirmwareUpdateComponent> keep(this);  // an ending update lets go of itself
  installWatch_.stop();
  // An upload ends through its completion, in state 0; whatever else runs
  // ends here.
  if (ObjectReference<IAsyncOperation> transfer = transfer_) transfer->cancel();
  if (phase_ != Phase::kIdle) endUpdate(kNone, String());
  // Needed even when phase_ was idle: a started device leaves "updatestate" at 3 with phase_ idle,
  // and this brings it back to 0.
  resetUpdate();
}

// Starting again replaces the running wait, so each report buys another full 120000 ms. It fires
// once.
void FirmwareUpdateComponent::watchDevice() {
  installWatch_.start(kInstallWaitMs);
  installWatch_.setPeriodic(false);
}

void FirmwareUpdateComponent::giveUpWaiting() {
  Variant state;
  // The state may have moved on while the timer ran: after a reset it is 0, not 3, and must not be
  // overwritten with 4.
  if (IParameter* p = param(kUpdateState); !p || p->getValue(state).asInt() != kUpdateInProgress) return;
  endUpdate(kComplete, String(kGaveUp));
}

// Touches only the shown texts and state. phase_, the check, the upload and the timers go on;
// stopping them is cancelUpdate's work.
void FirmwareUpdateComponent::resetUpdate() {
  for (int32_t tag : {kTitle, kMessage1, kMessage2}) setLocal(tag, Variant(String()));
  if (IParameter* p = param(kUpdateState)) p->setValue(Variant(int32_t(kNone)), true);
}

void FirmwareUpdateComponent::executeUpdate() {
  if (phase_ != Phase::kIdle) return;  // one update at a time
  powerCycleSeen_ = false;             // a new update: earlier status texts say nothing about it
  // State 2 already covers the package check, before any file is sent.
  setLocal(kUpdateState, kFileTransferInProgress);
  DFUInspector* inspector = DFUInspector::peekInstance();
  Url folder;
  if (!inspector || !inspector->getSelectedUpgradeFolder(folder)) return endUpdate(kComplete, kIncomplete.getText());
  self_ = ObjectReference<FirmwareUpdateComponent>(this);
  phase_ = Phase::kChecking;
  check_ = inspector->checkPackage(folder);
  // A check that is already finished has no "changed" left to send, so its result is taken here
  // instead of through notify.
  if (check_->isFinished())
    onCheckFinished();
  else
    check_->addObserver(asObserver());
}

// Reached from notify or straight from executeUpdate. Every refusal goes through endUpdate, which
// also releases self_.
void FirmwareUpdateComponent::onCheckFinished() {
  check_->removeObserver(asObserver());
  if (check_->getState() != FirmwarePackageCheck::kPassed) return endUpdate(kComplete, check_->getFailure());
  ClientRootComponent* root = findDeviceRoot();
  if (!root) return endUpdate(kComplete, kTransferFailure.getText());
  // The image must still be the one checked when its upload is queued.
  if (!check_->isCurrent()) return endUpdate(kComplete, kIncomplete.getText());
  // The batch is filled completely before it runs, so a task it refuses ends the update with
  // nothing sent.
  auto batch = makeObject<BatchOperation>();
  for (const Upload& upload : kUploads)
    if (!queueUpload(*batch, *root, upload.file, upload.remoteFolder))
      return endUpdate(kComplete, kIncomplete.getText());
  batch->setTitle(kTransferTitle.getText());
  batch_ = batch;
  phase_ = Phase::kUploading;
  ObjectReference<AsyncOperation> done = batch_->run(nullptr);
  if (!done) return endUpdate(kComplete, kTransferFailure.getText());
  // Set before the final state is looked at, since onTransferCompleted clears it. An operation
  // that is already final is handled directly rather than through a handler.
  transfer_ = done;
  if (done->isFinal())
    onTransferCompleted(done->getState());
  else
    done->setCompletionHandler(this);
}

bool FirmwareUpdateComponent::queueUpload(BatchOperation& batch, ClientRootComponent& root, const char* fileName,
                                          const char* remoteFolder) {
  const Url source = check_->fileUrl(fileName);
  // For server id 7 the image goes to protocol "zelnet", host "7", path "DFU/upgrade.bin"; the
  // script's path is just "fw-local-upgrade.sh".
  Url destination;
  destination.setProtocol(String("zelnet"));
  destination.setHost(String(std::to_string(root.getServerId()).c_str()));
  destination.setPath(String((std::string(remoteFolder) + fileName).c_str(), TextEncoding::UTF8), UrlType::File);
  auto task = makeObject<FileTransferTask>(Korvalis::ZEL::kFileStore, root.getLinkId(), source, destination);
  task->setFileTransferManager(root.getImplementation().getFiles());
  return batch.addTask(task.get());
}

// Climbs to the topmost node and accepts it only if it is a speaker root. A component outside any
// tree is its own top and gives null.
ClientRootComponent* FirmwareUpdateComponent::findDeviceRoot() const {
  ObjectNode* node = const_cast<FirmwareUpdateComponent*>(this);
  while (ObjectNode* parent = node->getParentNode()) node = parent;
  return node->canCast(&SpeakerRootComponent::kClassInfo) ? static_cast<SpeakerRootComponent*>(node) : nullptr;
}

void FirmwareUpdateComponent::onCompletion(IAsyncOperation& operation) { onTransferCompleted(operation.getState()); }

void FirmwareUpdateComponent::onTransferCompleted(int32_t state) {
  if (transfer_) transfer_->setCompletionHandler(nullptr);
  transfer_ = nullptr;
  batch_ = nullptr;
  if (state == IAsyncOperation::kCompleted) {
    // self_ stays set through this pause, so the component lives until startOnDevice runs.
    phase_ = Phase::kWaiting;
    startTimer_.start(kStartDelayMs);
    startTimer_.setPeriodic(false);
    return;
  }
  if (state == IAsyncOperation::kFailed) return endUpdate(kComplete, kTransferFailure.getText());
  // Neither completed nor failed, such as a cancelled upload: back to state 0 without a text.
  endUpdate(kNone, String());
}

void FirmwareUpdateComponent::startOnDevice() {
  if (phase_ != Phase::kWaiting) return;
  if (IParameter* p = param(kDoUpdate)) p->setValue(Variant(int32_t(1)), true);
  // endUpdate stops installWatch_, so the wait for the device has to be started after it.
  endUpdate(kUpdateInProgress, String());
  watchDevice();
}

// The title may refer to text inside check_ (its getFailure), so it is used before check_ is
// released. An empty title leaves the shown one in place.
void FirmwareUpdateComponent::endUpdate(int32_t state, const String& title) {
  if (!title.isEmpty()) setLocal(kTitle, Variant(title));
  setLocal(kUpdateState, state);
  phase_ = Phase::kIdle;
  startTimer_.stop();
  installWatch_.stop();
  if (check_) check_->removeObserver(asObserver());
  check_ = nullptr;
  batch_ = nullptr;
  ObjectReference<FirmwareUpdateComponent> last = std::move(self_);  // may be the last reference: released on return
}

void FirmwareUpdateComponent::notify(ISubject* subject, IMessage& message) {
  if (message.getID() != "changed") return RemoteComponent::notify(subject, message);
  if (check_ && subject == static_cast<ISubject*>(check_.get())) {
    if (phase_ == Phase::kChecking && check_->isFinished()) onCheckFinished();
    return;
  }
  auto parameter = queryReference<IParameter>(subject);
  if (!parameter) return;
  // The device is at work: it has the whole wait again.
  if (installWatch_.isRegistered()) watchDevice();
  Variant value;
  switch (parameter->getTag()) {
    // The flag stays set, whatever texts follow, until the next executeUpdate clears it.
    case kMessage1:
    case kMessage2:
      if (lowerUtf8(parameter->getValue(value).asString()).find("power cycle") != std::string::npos)
        powerCycleSeen_ = true;
      break;
    case kDoUpdate:
      // When "do_update" falls to 0 without a power cycle text, state 3 becomes 4. With such a
      // text the state stays 3.
      if (parameter->getValue(value).asInt() == 0 && !powerCycleSeen_) setLocal(kUpdateState, kComplete);
      break;
    default:
      break;
  }
  // Done: the device waits for the person now (a power cycle), or ended.
  IParameter* state = param(kUpdateState);
  // Comes after the switch because the report that ends the update has just restarted the wait
  // above.
  if (powerCycleSeen_ || !state || state->getValue(value).asInt() != kUpdateInProgress) installWatch_.stop();
}

// Without an inspector both list properties are false, yet still answered here rather than by the
// base.
bool FirmwareUpdateComponent::getProperty(Variant& value, const CString& name) {
  DFUInspector* inspector = DFUInspector::peekInstance();
  if (name == kHasSelection) {
    value = inspector && inspector->getList().getFirstSelectedIndex() >= 0;
    return true;
  }
  if (name == "hasListItems") {
    value = inspector && inspector->getList().getItemCount() > 0;
    return true;
  }
  return RemoteComponent::getProperty(value, name);
}
