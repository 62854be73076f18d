/*
 * Gives one discovered speaker its row in the network list and keeps that row tied to the
 * speaker's parameter tree. Construction makes the root and subscribes it; the tree, selection
 * binding, icon and parameters follow in completeBuild, in the same call or later. Selection has
 * no flag of its own: clicks write a parameter in the speaker's tree, and its change comes back
 * through notify, which has the manager signal it. The tree can be absent, so a null root, speaker
 * or selection parameter is a normal state here. Teardown drops posted messages and observers
 * before the root they depend on.
 */
#include "speakers/network/speakernetworkitem.h"

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "platform/guivalues/mouseevent.h"
#include "platform/system/kernel/systemclock.h"
#include "platform/system/systemlibrary.h"
#include "platform/zelnet/zelnet.h"
#include "remote/client/pendingcallregistry.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerroomservices.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS_ABSTRACT(SpeakerNetworkItem, NetworkItem, "SpeakerNetworkItem");

namespace {

constexpr const char* kOpenInspector = "openInspector";
/// The modifier of a click that keeps an existing selection.
constexpr uint32_t kKeepSelectionKey = 0x4;

}  // namespace

SpeakerNetworkItem::SpeakerNetworkItem(ServerDescription* description) : NetworkItem(description) {
  build(ZELGetNetworkManager(), ZELGetFileTransferManager(), Build::kNow);
}

SpeakerNetworkItem::SpeakerNetworkItem(ServerDescription* description, Korvalis::ZEL::INetworkManager* network,
                                       Korvalis::ZEL::IFileTransferManager* files, Build when)
    : NetworkItem(description) {
  build(network, files, when);
}

// Carries over only listable_ from this class. Root, selection parameter and observed manager stay
// null, so the copy's destructor has no observer to remove and no root to terminate.
SpeakerNetworkItem::SpeakerNetworkItem(const SpeakerNetworkItem& other)
    : NetworkItem(other), listable_(other.listable_) {}

SpeakerNetworkItem::~SpeakerNetworkItem() {
  GetSignalHandler()->cancelObserver(asObserver());
  if (observedManager_) observedManager_->removeObserver(asObserver());
  // The parameter belongs to the speaker's tree, so it has to be let go before terminate takes
  // that tree down; afterwards the lent pointer could dangle.
  if (selectionParam_) removeObserverOf(selectionParam_, asObserver());
  selectionParam_ = nullptr;
  if (speakerRoot_) {
    speakerRoot_->terminate();
    speakerRoot_.reset();
  }
}

void SpeakerNetworkItem::build(Korvalis::ZEL::INetworkManager* network, Korvalis::ZEL::IFileTransferManager* files,
                               Build when) {
  ServerDescription* d = getDescription();
  const bool later = when == Build::kLater;
  speakerRoot_ = makeObject<SpeakerRootComponent>(
      d->name, network, files, later ? SpeakerRootComponent::Build::kLater : SpeakerRootComponent::Build::kNow);
  speakerRoot_->setName(getName());
  // An item built at once initialises its root before subscribing; a later one goes straight to
  // the subscription.
  if (!later) (void)speakerRoot_->initialize(nullptr);
  (void)speakerRoot_->subscribe(static_cast<uint32_t>(d->serverId));
  if (!later) completeBuild();
}

void SpeakerNetworkItem::completeBuild() {
  // completed_ is set before the work starts, so a second or nested call returns here and cannot
  // add the parameters twice.
  if (completed_ || !speakerRoot_) return;
  completed_ = true;
  speakerRoot_->buildSpeaker();
  ServerDescription* d = getDescription();
  // The speaker exists only after buildSpeaker, so the lookups of "id" and "solo" must come after
  // it. Either parameter may be absent and is then skipped.
  if (SpeakerComponent* speaker = getSpeakerComponent()) {
    if (IParameter* id = speaker->getParams().lookup("id"))
      id->setValue(Variant(d->identifier.isEmpty() ? String(kMissingIdentifier) : d->identifier), false);
    // Until a room takes the speaker in, it cannot be soloed.
    if (IParameter* solo = speaker->getParams().lookup("solo")) solo->enable(false);
  }
  // Needs the speaker component as well: bound any earlier, the selection parameter would stay
  // null and the row could not be selected.
  bindSelection();
  setIcon("SpeakerIcon");
  ParamContainer& params = getParams();
  (void)params.addParam(kRemoveFromRoomParam, kRemoveFromRoom);
  (void)params.addParam("editSpeakerProps", kEditSpeakerProps);
  if (IParameter* address = params.addString("speakerIPAddress", kSpeakerIPAddress))
    address->setValue(Variant(d->address), false);
}

SpeakerComponent* SpeakerNetworkItem::getSpeakerComponent() const {
  return speakerRoot_ ? speakerRoot_->getSpeaker() : nullptr;
}

const String& SpeakerNetworkItem::getSpeakerId() const { return getDescription()->identifier; }

// Null when the item has no manager or one of another kind. Callers then skip their signals, and
// an exclusive selection leaves other items alone.
SpeakerNetworkManager* SpeakerNetworkItem::getSpeakerManager() const {
  NetworkPresentationManager* manager = getManager();
  return manager && manager->canCast(&SpeakerNetworkManager::kClassInfo) ? static_cast<SpeakerNetworkManager*>(manager)
                                                                         : nullptr;
}

// --- selection -------------------------------------------------------------------------

void SpeakerNetworkItem::bindSelection() {
  // Lets go of the old parameter before the pointer is overwritten, so binding again never leaves
  // an observer behind on the previous one.
  if (selectionParam_) removeObserverOf(selectionParam_, asObserver());
  SpeakerComponent* speaker = getSpeakerComponent();
  selectionParam_ = speaker ? speaker->getDeviceParams().selectionSource : nullptr;
  if (selectionParam_) addObserverOf(selectionParam_, asObserver());
  // Sent even when nothing was bound, so that observers read the state of the new binding rather
  // than keep the old one.
  if (SpeakerNetworkManager* manager = getSpeakerManager()) manager->signalSpeakerItem("selectionChanged", this);
}

bool SpeakerNetworkItem::isSelected() const {
  if (!selectionParam_) return false;
  Variant value;
  selectionParam_->getValue(value);
  return value.asInt() != 0;
}

void SpeakerNetworkItem::setSelected(bool select, bool exclusive) {
  // The recursion is one level deep: the others are called with select false, which fails this
  // test. With A, B and C listed and B selected, A.setSelected(true, true) writes 0 to B and C and
  // then 1 to A, so two are not selected at once on the way.
  if (select && exclusive)
    if (SpeakerNetworkManager* manager = getSpeakerManager())
      for (int32_t i = 0; i < manager->countSpeakerItems(); ++i)
        if (SpeakerNetworkItem* other = manager->getSpeakerItem(i); other && other != this)
          other->setSelected(false, true);
  if (selectionParam_) selectionParam_->setValue(Variant(int64_t{select ? 1 : 0}), true);
  // Reads the state back instead of using the argument: without a selection parameter nothing was
  // selected, and the icon stays "SpeakerIcon".
  setIcon(isSelected() ? "SpeakerIconSelected" : "SpeakerIcon");
}

void SpeakerNetworkItem::setIcon(const char* baseName) {
  // The shipped themes hold no images per model: the name is kept for
  // whoever draws the row, and the image stays empty.
  iconName_ = CString(baseName);
  // Base name and model are joined by a colon: a description named "M10" gives "SpeakerIcon:M10",
  // or "SpeakerIconSelected:M10" while selected.
  iconName_.append(":");
  iconName_.appendAscii(getDescription()->name);
}

// The modifier is tested as a bit, so keys 0x5 counts as well (0x5 & 0x4 = 0x4). On an item that
// is not selected it changes nothing: the click selects exclusively. A null event or one that is
// not from the mouse just toggles.
void SpeakerNetworkItem::click(const GuiEvent* event) {
  if (event && event->eventClass == EventClass::kMouse &&
      (static_cast<const MouseEvent*>(event)->keys & kKeepSelectionKey) != 0 && isSelected())
    return;
  setSelected(!isSelected(), true);
}

void SpeakerNetworkItem::handleCellEvent(const GuiEvent* event) { click(event); }

void SpeakerNetworkItem::open() { setSelected(!isSelected(), true); }

// --- life on the list ------------------------------------------------------------------

void SpeakerNetworkItem::onIdle() {
  // The browser calls every item on every pass of the run loop, and with
  // meters flowing from many speakers the loop passes thousands of times a
  // second: a meter packet updates this speaker's meters in the next pass,
  // and without one they advance once per interval while they move (asking
  // for their next step themselves, so a quiet loop still wakes for it).
  if (!speakerRoot_) return;
  // Compares totals rather than counting arrivals: with 7 seen and 10 counted, the three new
  // packets cause one updateMeters, and 10 is remembered. The return keeps the timed step out of a
  // pass that has already updated the meters.
  const int64_t packets = speakerRoot_->countMeterPackets();
  if (packets != meterPacketsSeen_) {
    meterPacketsSeen_ = packets;
    speakerRoot_->updateMeters();
    return;
  }
  if (SpeakerComponent* speaker = speakerRoot_->getSpeaker()) speaker->stepMetersWhenDue();
}

void SpeakerNetworkItem::disconnect(bool sendGoodbye) {
  // A speaker that has gone gets nothing on its dead link; its posted
  // inspector opening goes with it.
  GetSignalHandler()->cancelObserver(asObserver());
  // isSelected is true only with a selection parameter, which is why the branch below uses the
  // pointer without a test.
  if (isSelected()) {
    if (sendGoodbye) {
      // Goes to the device, so it must happen while the link is still open, before unsubscribe.
      setSelected(false, false);
    } else {
      // Clears the value locally, without the update that would send it. setSelected is bypassed,
      // so the icon has to be reset by hand.
      selectionParam_->setValue(Variant(int64_t{0}), false);
      setIcon("SpeakerIcon");
    }
  }
  if (speakerRoot_) speakerRoot_->unsubscribe(sendGoodbye);
  if (observedManager_) {
    observedManager_->removeObserver(asObserver());
    // Cleared so that the destructor does not remove the observer a second time from a manager
    // that may be gone by then.
    observedManager_ = nullptr;
  }
}

void SpeakerNetworkItem::observeManager(SpeakerNetworkManager* manager) {
  // Unregisters before registering, so passing the same manager twice still leaves one
  // registration, and null simply ends the observation.
  if (observedManager_) observedManager_->removeObserver(asObserver());
  observedManager_ = manager;
  if (manager) manager->addObserver(asObserver());
}

bool SpeakerNetworkItem::canDrag() {
  SpeakerRoomServices* rooms = SpeakerRoomServices::get();
  return rooms && rooms->canDragSpeakers();
}

void SpeakerNetworkItem::onNetworkError(int32_t code) {
  if (code != Korvalis::ZEL::kErrorConnectionDropped || !speakerRoot_) return;
  const uint32_t serverId = speakerRoot_->getServerId();
  // A server id of 0 means there is no subscription to renew, as after disconnect; an error
  // arriving late must not bring the speaker back.
  if (serverId == 0) return;
  // Calls waiting on the dropped connection are ended first. Done after subscribe, this could also
  // cancel calls of the new subscription, which uses the same server id.
  if (PendingCallRegistry::exists()) PendingCallRegistry::instance()->cancelCalls(speakerRoot_->getLinkId(), serverId);
  // The network library reconnects, but the device forgot the subscription
  // with the connection: without a new one the tree stops following it.
  (void)speakerRoot_->subscribe(serverId);
}

// --- parameters and notifications -----------------------------------------------------

bool SpeakerNetworkItem::paramChanged(IParameter* parameter) {
  if (!parameter) return false;
  if (parameter->getTag() == kRemoveFromRoom) {
    SpeakerRoomServices* rooms = SpeakerRoomServices::get();
    // Asks for the removal only if some room holds the speaker. The command counts as handled
    // either way and does not reach the base class.
    if (rooms && rooms->holdsSpeaker(getSpeakerComponent())) rooms->removeSpeakerFromRooms(getSpeakerId());
    return true;
  }
  if (parameter->getTag() == kEditSpeakerProps) {
    // Selects before posting, so the speaker is already the sole selection when the inspector
    // opens. The message comes back to notify after kOpenInspectorDelayMs, unless disconnect or
    // the destructor cancels it first.
    setSelected(true, true);
    auto message = makeObject<Message>(CString(kOpenInspector));
    GetSignalHandler()->post(asObserver(), message.get(), kOpenInspectorDelayMs);
    return true;
  }
  return NetworkItem::paramChanged(parameter);
}

void SpeakerNetworkItem::notify(ISubject* subject, IMessage& message) {
  // A posted message arrives without a subject. The same id signalled by an observed subject is
  // therefore not taken for it.
  if (messageHasId(message, kOpenInspector) && !subject) {
    if (SpeakerRoomServices* rooms = SpeakerRoomServices::get()) rooms->showSpeakerProperties(this);
    return;
  }
  if (selectionParam_ && messageHasId(message, Signals::kChanged)) {
    // The query hands over a reference of its own; adopt takes it without counting again and
    // releases it at the end of the block.
    auto p = ObjectReference<IParameter>::adopt(subject ? queryInterfaceOf<IParameter>(subject) : nullptr);
    // The manager is observed too, so a "changed" counts only if it comes from the selection
    // parameter itself.
    if (p.get() == selectionParam_)
      if (SpeakerNetworkManager* manager = getSpeakerManager()) manager->signalSpeakerItem("selectionChanged", this);
  }
}

ObjectNode* SpeakerNetworkItem::findChild(const String& name) const {
  // Returns null while the tree is not built; the name is not passed on to the base class in that
  // case.
  if (name.compare(String("component")) == 0) return getSpeakerComponent();
  return NetworkItem::findChild(name);
}

tresult SpeakerNetworkItem::appendContextMenu(IMenu* menu) {
  SpeakerComponent* speaker = getSpeakerComponent();
  return speaker ? speaker->appendContextMenu(menu) : kNotImplemented;
}
