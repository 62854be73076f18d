/*
 * Holds the groups of one room and drives mute, solo, the inspectors and the network view across
 * their speakers. Parameter changes arrive in paramChanged, which branches by tag into the
 * room-wide operations; mute and solo reach the speakers through collectSpeakers. Groups keep a
 * pointer back to the room, which is set when they are added or loaded and cleared before the list
 * lets go of them. Mute all and solo both write the speakers' mute parameters, so each cancels the
 * other, and some writes are made without notification to keep that from looping back.
 */
#include "rooms/model/speakerroom.h"

#include <algorithm>

#include "core/attributes/attributes.h"
#include "core/containers/iterator.h"
#include "core/object/classinfo.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/services/formwindows.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/venuerooms.h"
#include "rooms/model/venueservices.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS(SpeakerRoom, Component, "SpeakerRoom");

namespace {
constexpr int32_t kRoomTitleTag = 0;
constexpr int32_t kShowSpeakerPropsTag = 104;

/// A parameter is on when its value read as an integer is not 0; a value of
/// another kind counts as off.
bool isOnValue(IParameter* p) {
  if (!p) return false;
  Variant v;
  p->getValue(v);
  return (v.isInt() || v.isFloat()) && v.asInt() != 0;
}

}  // namespace

SpeakerRoom::SpeakerRoom() : Component(String(), String()), roomID_(UID::createString()) {
  groups_.setOwnsElements(true);
  buildParameters();
  makeGroupSettings();
  observeInspector();
}

// The title parameter and group settings pointers are looked up again in the copied base, because
// those of the other room belong to its own tree. The room ID is taken over unchanged. If the base
// copy brought no group settings, new ones are made.
SpeakerRoom::SpeakerRoom(const SpeakerRoom& other)
    : Component(other),
      GroupSettingsRoom(),
      roomID_(other.roomID_),
      groups_(other.groups_),
      active_(other.active_),
      mutedBeforeMuteAll_(other.mutedBeforeMuteAll_),
      savedLocked_(other.savedLocked_),
      lastLayoutTicks_(other.lastLayoutTicks_) {
  roomTitleParam_ = getParams().lookup(kRoomTitleParam);
  for (int32_t i = 0, n = groups_.count(); i < n; ++i) static_cast<SpeakerGroup*>(groups_.at(i))->setRoom(this);
  groupSettings_ = static_cast<GroupSettingsComponent*>(findChildOfClass(&GroupSettingsComponent::kClassInfo));
  if (groupSettings_)
    groupSettings_->setRoom(this);
  else
    makeGroupSettings();
  observeInspector();
}

SpeakerRoom::~SpeakerRoom() {
  // The group settings hear nothing more of a room that is going.
  if (groupSettings_) groupSettings_->setRoom(nullptr);
  if (speakerInspector_) removeObserverOf(speakerInspector_->asSubject(), asObserver());
  // A group may still be referenced elsewhere when the room goes, so its pointer back is cleared
  // before the list is emptied.
  for (int32_t i = 0, n = groups_.count(); i < n; ++i) static_cast<SpeakerGroup*>(groups_.at(i))->setRoom(nullptr);
  groups_.removeAll();
}

// The title and "comments" both carry tag 0, so they have to be told apart by name, as the copy
// constructor does for the title. "muteAll" starts disabled and is enabled by updateRoomState once
// there are positions. "viewNetwork" starts at 1 without notification, so the browser window waits
// until setActive applies the view.
void SpeakerRoom::buildParameters() {
  ParamContainer& params = getParams();
  roomTitleParam_ = params.addString(kRoomTitleParam, kRoomTitleTag);
  roomTitleParam_->setFlag(ParamFlags::kStorable, true);
  roomTitleParam_->setValue(Variant(String(kNewGroupTitle)), false);
  params.addParam("muteAll", kMuteAll)->enable(false);
  params.addParam("viewNetwork", kViewNetwork)->setValue(Variant(1), false);
  params.addParam(kViewGroupInspectorParam, kViewGroupInspector);
  params.addParam("closeInspector", kCloseInspector);
  params.addParam("locked", kLocked)->setFlag(ParamFlags::kStorable, true);
  params.addString("roomLabel", kRoomLabel);
  params.addString("comments", 0)->setFlag(ParamFlags::kStorable, true);
}

void SpeakerRoom::makeGroupSettings() {
  auto settings = makeObject<GroupSettingsComponent>();
  // When the child is refused, groupSettings_ is not assigned, which is why its users test it for
  // null.
  if (!addChild(settings.get())) return;
  groupSettings_ = settings.detach();  // the child's reference now
  groupSettings_->setRoom(this);
  (void)groupSettings_->initialize(nullptr);
}

void SpeakerRoom::observeInspector() {
  // The inspector start-up made, if any: a room never makes one.
  VenueServices* services = VenueServices::get();
  // The pointer is lent; notify clears it when the inspector reports its destruction.
  speakerInspector_ = services ? services->getSpeakerInspector() : nullptr;
  if (speakerInspector_) addObserverOf(speakerInspector_->asSubject(), asObserver());
}

// A value of 0 is stored without reporting a change of the venue.
void SpeakerRoom::setLastLayoutTicks(int64_t ticks) {
  lastLayoutTicks_ = ticks;
  if (ticks == 0) return;
  if (VenueServices* services = VenueServices::get()) services->venueChanged();
}

bool SpeakerRoom::isOn(int32_t tag) const { return isOnValue(param(tag)); }

void SpeakerRoom::setParam(int32_t tag, const Variant& value, bool notify) {
  if (IParameter* p = param(tag)) p->setValue(value, notify);
}

// Null stands both for no speaker and for a speaker without an input mute, so callers need one
// test only.
IParameter* SpeakerRoom::muteOf(SpeakerComponent* speaker) {
  return speaker ? speaker->getDeviceParams().inputMute : nullptr;
}

// --- groups ---------------------------------------------------------------------

bool SpeakerRoom::addGroup(SpeakerGroup* group) {
  // The retain follows a successful add, so a refused group keeps the reference count it came
  // with.
  if (!group || !groups_.add(group)) return false;
  group->retain();  // the list's reference
  group->setRoom(this);
  return true;
}

// Leaves the room with one empty tops group, never with none. The local reference ends with the
// function, and the one taken by addGroup keeps the group alive.
void SpeakerRoom::resetGroups() {
  for (int32_t i = 0, n = groups_.count(); i < n; ++i) static_cast<SpeakerGroup*>(groups_.at(i))->setRoom(nullptr);
  groups_.removeAll();
  auto tops = makeObject<SpeakerGroup>(kTopsGroup);
  (void)addGroup(tops.get());
  Message changed{CString(Signals::kChanged)};
  signal(changed);
  updateRoomLabel();
}

int32_t SpeakerRoom::countPositions() const {
  int32_t count = 0;
  for (int32_t i = 0, n = groups_.count(); i < n; ++i) {
    auto* group = static_cast<SpeakerGroup*>(groups_.at(i));
    // A Master group's own positions are left out: groups with 3 and 2 positions beside a Master
    // group count as 5.
    if (group->getType() != kMasterGroup) count += group->getPositions().count();
  }
  return count;
}

// The first match in group order wins. The result is lent, and null when no group has the ID.
SpeakerPosition* SpeakerRoom::findPosition(const String& speakerID) const {
  for (int32_t i = 0, n = groups_.count(); i < n; ++i)
    for (const ObjectReference<SpeakerPosition>& p : static_cast<SpeakerGroup*>(groups_.at(i))->collectPositions())
      if (p->getSpeakerID().compare(speakerID) == 0) return p.get();
  return nullptr;
}

// Compares IDs, not items, so a position whose speaker has not been attached yet also counts.
bool SpeakerRoom::containsSpeaker(SpeakerNetworkItem* item) const {
  return item && findPosition(item->getSpeakerId()) != nullptr;
}

bool SpeakerRoom::containsPosition(const SpeakerPosition* position) const {
  for (int32_t i = 0, n = groups_.count(); i < n; ++i)
    if (static_cast<SpeakerGroup*>(groups_.at(i))->containsPosition(position)) return true;
  return false;
}

std::vector<ObjectReference<SpeakerComponent>> SpeakerRoom::collectLiveSpeakers() {
  // Walked in place (every push of the group settings asks): a group's
  // iteration order, a Master group reaching the others' positions again.
  std::vector<ObjectReference<SpeakerComponent>> speakers;
  auto addOwn = [&speakers](const SpeakerGroup& group) {
    const ObjectArray& positions = group.getPositions();
    for (int32_t k = 0, m = positions.count(); k < m; ++k)
      if (SpeakerComponent* speaker = static_cast<SpeakerPosition*>(positions.at(k))->getSpeakerComponent())
        speakers.emplace_back(speaker);
  };
  for (int32_t i = 0, n = groups_.count(); i < n; ++i) {
    const auto* group = static_cast<SpeakerGroup*>(groups_.at(i));
    if (group->getType() != kMasterGroup) {
      addOwn(*group);
      continue;
    }
    // With speakers A and B in one group followed by a Master group, the result is A, B, A, B.
    // Positions without a live component are skipped.
    for (int32_t j = 0; j < n; ++j)
      if (const auto* other = static_cast<SpeakerGroup*>(groups_.at(j)); other->getType() != kMasterGroup)
        addOwn(*other);
  }
  return speakers;
}

std::vector<ObjectReference<SpeakerComponent>> SpeakerRoom::collectSpeakers() const {
  // A Master group reaches the other groups' speakers once more: each
  // speaker is visited once.
  std::vector<ObjectReference<SpeakerComponent>> all = const_cast<SpeakerRoom*>(this)->collectLiveSpeakers();
  std::vector<ObjectReference<SpeakerComponent>> once;
  // The order of first appearance is kept, so A, B, A, B becomes A, B. The references keep the
  // speakers alive while a caller changes parameters that others observe.
  for (ObjectReference<SpeakerComponent>& s : all)
    if (std::find(once.begin(), once.end(), s) == once.end()) once.push_back(std::move(s));
  return once;
}

bool SpeakerRoom::isLocked() const { return isOn(kLocked); }

// --- speakers entering and leaving -------------------------------------------------

void SpeakerRoom::attachSpeaker(SpeakerPosition* position) {
  SpeakerComponent* speaker = position ? position->getSpeakerComponent() : nullptr;
  if (!speaker) return;
  ObjectReference<SpeakerComponent> keep(speaker);  // the join may run a dialog
  if (groupSettings_) groupSettings_->addMember(speaker);
  Variant muteAll;
  // A speaker that joins while mute all is on is muted too. One that was muted already has its ID
  // noted instead, so that switching mute all off leaves it muted.
  if (param(kMuteAll)->getValue(muteAll).asInt() <= 0) return;
  IParameter* mute = muteOf(speaker);
  if (!mute) return;
  if (isOnValue(mute)) {
    const String id = speaker->getId();
    if (std::find(mutedBeforeMuteAll_.begin(), mutedBeforeMuteAll_.end(), id) == mutedBeforeMuteAll_.end())
      mutedBeforeMuteAll_.push_back(id);
  } else {
    mute->setValue(Variant(1), true);
  }
}

// Has to run while the item still has its component; without one, the solo stays enabled and the
// pending job is not cancelled.
void SpeakerRoom::detachSpeaker(SpeakerNetworkItem* item) {
  SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
  if (!speaker) return;
  if (IParameter* solo = speaker->findParameter(CString("solo"))) solo->enable(false);
  if (groupSettings_) groupSettings_->cancelPendingJob(speaker);
}

// --- room-wide operations --------------------------------------------------------------

void SpeakerRoom::setActive(bool state) {
  active_ = state;
  // Both inspectors close on leaving the room as well as on entering it; the network view is
  // applied on entering only.
  setParam(kViewGroupInspector, Variant(0), true);
  if (speakerInspector_)
    if (IParameter* show = speakerInspector_->findParameterByTag(kShowSpeakerPropsTag))
      show->setValue(Variant(0), true);
  if (active_) applyNetworkView();
  updateRoomState();
}

// Solo is cleared first, because the mutes it set on the other speakers would otherwise be noted
// as mutes from before. With A muted and B not, switching on notes A and mutes both; switching off
// unmutes B and leaves A muted. The list is emptied on switching on, so it still serves the
// switching off.
void SpeakerRoom::setMuteAll(bool on) {
  clearSolo(false);
  if (on) mutedBeforeMuteAll_.clear();
  for (const ObjectReference<SpeakerComponent>& speaker : collectSpeakers()) {
    IParameter* mute = muteOf(speaker.get());
    if (!mute) continue;
    // Kept by speaker id: a speaker that went and came back is a new tree.
    const String id = speaker->getId();
    const bool mutedBefore =
        std::find(mutedBeforeMuteAll_.begin(), mutedBeforeMuteAll_.end(), id) != mutedBeforeMuteAll_.end();
    if (on) {
      // The old state has to be read before the write below, after which the speaker would count
      // as muted in any case.
      if (isOnValue(mute) && !mutedBefore) mutedBeforeMuteAll_.push_back(id);
      mute->setValue(Variant(1), true);
    } else if (!mutedBefore) {
      mute->setValue(Variant(0), true);
    }
  }
}

// The chosen speaker is unmuted even if it was muted before, and the rest are muted. The solo
// values are written without notification, so that showing the state does not start another solo.
void SpeakerRoom::soloSpeaker(SpeakerComponent* speaker) {
  for (const ObjectReference<SpeakerComponent>& s : collectSpeakers()) {
    const bool it = s.get() == speaker;
    if (IParameter* mute = muteOf(s.get())) mute->setValue(Variant(it ? 0 : 1), true);
    if (IParameter* solo = s->findParameter(CString("solo"))) solo->setValue(Variant(it ? 1 : 0), false);
  }
  // Has to stay silent: a notified 0 would reach setMuteAll(false), whose clearSolo would undo the
  // solo just made.
  resetMuteAll();
}

// Without force, nothing is touched unless some speaker is soloed, so mutes set by hand survive.
// Once it goes ahead, every speaker that has a mute is unmuted, including those muted before the
// solo.
void SpeakerRoom::clearSolo(bool force) {
  const std::vector<ObjectReference<SpeakerComponent>> speakers = collectSpeakers();
  if (!force) {
    bool soloed = false;
    for (const ObjectReference<SpeakerComponent>& s : speakers)
      if (isOnValue(s->findParameter(CString("solo")))) soloed = true;
    if (!soloed) return;
  }
  for (const ObjectReference<SpeakerComponent>& s : speakers) {
    if (IParameter* mute = muteOf(s.get())) mute->setValue(Variant(0), true);
    if (IParameter* solo = s->findParameter(CString("solo"))) solo->setValue(Variant(0), false);
  }
}

void SpeakerRoom::resetMuteAll() { setParam(kMuteAll, Variant(0), false); }

// The group inspector takes precedence when both inspectors are shown.
void SpeakerRoom::updateRoomLabel() {
  const char* label = "Monitor Mode";
  if (isOn(kViewGroupInspector))
    label = "Group Edit";
  else if (speakerInspector_ && isOnValue(speakerInspector_->findParameterByTag(kShowSpeakerPropsTag)))
    label = "Speaker Edit";
  setParam(kRoomLabel, Variant(String(label)), true);
}

void SpeakerRoom::closeInspectors() {
  if (speakerInspector_)
    if (IParameter* show = speakerInspector_->findParameterByTag(kShowSpeakerPropsTag))
      show->setValue(Variant(0), true);
  setParam(kViewGroupInspector, Variant(0), true);
}

// The network view needs an unlocked room, so the lock is saved, switched off and disabled while
// the view is on. A room with "locked" at 1 goes to 0 on opening and back to 1 on closing. The
// lock is written silently in both directions.
void SpeakerRoom::applyNetworkView() {
  IParameter* locked = param(kLocked);
  if (isOn(kViewNetwork)) {
    setParam(kViewGroupInspector, Variant(0), true);
    savedLocked_ = isOnValue(locked);
    locked->setValue(Variant(0), false);
    locked->enable(false);
    FormWindows::instance().openWindow(kNetworkBrowserForm);
  } else {
    locked->enable(true);
    locked->setValue(Variant(savedLocked_ ? 1 : 0), false);
    FormWindows::instance().closeWindow(kNetworkBrowserForm);
  }
}

void SpeakerRoom::updateRoomState() {
  // Made on the heap because a deferred signal is delivered after this function has returned,
  // unlike the local messages sent at once elsewhere.
  auto changed = makeObject<Message>(CString(Signals::kChanged));
  deferSignal(changed.get());
  signalPropertyChanged("roomempty");
  const int32_t positions = countPositions();
  // An empty room has no speakers to unmute, so mute all goes off without notification and is then
  // disabled.
  if (positions < 1) setParam(kMuteAll, Variant(0), false);
  param(kMuteAll)->enable(positions > 0);
}

// --- Component ------------------------------------------------------------------------

bool SpeakerRoom::paramChanged(IParameter* parameter) {
  if (!parameter) return false;
  Variant value;
  const bool on = parameter->getValue(value).asInt() != 0;
  switch (parameter->getTag()) {
    case kMuteAll:
      setMuteAll(on);
      break;
    case kViewNetwork:
      applyNetworkView();
      break;
    case kViewGroupInspector:
      if (on)
        FormWindows::instance().openWindow(kGroupInspectorForm);
      else
        FormWindows::instance().closeWindow(kGroupInspectorForm);
      updateRoomLabel();
      break;
    case kCloseInspector:
      closeInspectors();
      break;
    default:
      break;
  }
  return true;
}

void SpeakerRoom::notify(ISubject* subject, IMessage& message) {
  if (speakerInspector_ && subject == speakerInspector_->asSubject()) {
    // After this the null pointer keeps the destructor and the label update away from the
    // destroyed inspector.
    if (messageHasId(message, Signals::kDestroyed)) {
      removeObserverOf(subject, asObserver());
      speakerInspector_ = nullptr;
      return;
    }
    if (messageHasId(message, "SpeakerProps")) updateRoomLabel();
  }
}

bool SpeakerRoom::getProperty(Variant& value, const CString& name) {
  if (name == "roomempty") {
    // A room whose only positions are a Master group's own reads as empty. updateRoomState
    // announces this property.
    value = countPositions() == 0;
    return true;
  }
  return Component::getProperty(value, name);
}

// Iteration yields the groups; the group settings added with addChild are not among them.
ObjectReference<Iterator> SpeakerRoom::newChildIterator() const {
  return adoptReference(const_cast<ObjectArray&>(groups_).newIterator());
}

bool SpeakerRoom::save(Storage& storage) const {
  Attributes& a = storage.getAttributes();
  (void)getParams().save(storage);
  saveChildren(storage);
  saveIdentity(storage);
  a.setString("roomID", roomID_);
  // An untitled room is saved under its name, which load then sets as its title.
  a.setString("title", getTitle().isEmpty() ? getName() : getTitle());
  return a.saveObjects("groups", &groups_);
}

// Replaces the groups and then gives their positions the speakers that are online. Positions whose
// speaker is not found, or all of them when there is no network manager, keep their stored
// settings for later.
bool SpeakerRoom::load(const Storage& storage) {
  Attributes& a = storage.getAttributes();
  (void)getParams().load(storage);
  loadChildren(storage, false);
  loadIdentity(storage);
  roomID_ = a.getString("roomID");
  setTitle(a.getString("title"));

  for (int32_t i = 0, n = groups_.count(); i < n; ++i) static_cast<SpeakerGroup*>(groups_.at(i))->setRoom(nullptr);
  groups_.removeAll();
  // Damaged entries load what they can: the venue never fails as a whole.
  (void)a.loadObjects("groups", &groups_, &SpeakerGroup::kClassInfo);
  for (int32_t i = 0, n = groups_.count(); i < n; ++i) static_cast<SpeakerGroup*>(groups_.at(i))->setRoom(this);

  // The speakers that are online now and in no room of the venue take
  // their places (a Master group's own positions are only carried along).
  SpeakerNetworkManager* manager = SpeakerNetworkManager::peekInstance();
  std::vector<SpeakerNetworkItem*> taken;
  for (int32_t i = 0, n = groups_.count(); manager && i < n; ++i) {
    auto* group = static_cast<SpeakerGroup*>(groups_.at(i));
    if (group->getType() == kMasterGroup) continue;
    for (const ObjectReference<SpeakerPosition>& p : group->collectPositions()) {
      SpeakerNetworkItem* item = manager->findItemBySpeakerId(p->getSpeakerID());
      // When two positions carry the same speaker ID, the first takes the item and the second
      // stays without a speaker.
      if (!item || std::find(taken.begin(), taken.end(), item) != taken.end()) continue;
      // A speaker another room of the venue holds stays there.
      SpeakerRoom* holder = VenueRooms::findRoomForItem(item);
      if (holder && holder != this) continue;
      taken.push_back(item);
      // Applying is requested, so the settings just loaded go to the speaker rather than its
      // current ones replacing them.
      p->setSpeaker(item, true);
      if (SpeakerComponent* speaker = item->getSpeakerComponent())
        if (IParameter* solo = speaker->findParameter(CString("solo"))) solo->enable(true);
    }
  }
  // Both signals wait until the speakers are in place, so a listener that reads the room finds the
  // finished result.
  Message configured{CString(kRoomConfigured)};
  signal(configured);
  Message changed{CString(Signals::kChanged)};
  signal(changed);
  return true;
}
