#include "speakers/groups/groupsettingscomponent.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/commandparam.h"
#include "params/parameters/ialiasparam.h"
#include "params/parameters/ilistparam.h"
#include "platform/gui/ialert.h"
#include "platform/system/kernel/systemclock.h"
#include "remote/components/universalcomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/components/speakersettingssnapshot.h"
#include "speakers/eq/eqbandkind.h"
#include "speakers/groups/groupsettingsroom.h"

DEFINE_CLASS(GroupSettingsComponent, DovrinSpeakerComponent, "GroupSettingsComponent");

namespace {

constexpr int64_t kOriginalChanged = 0x4F726967;  // 'Orig': an alias was pointed elsewhere

/// The index of target's list entry whose text is text, or -1.
int32_t entryWithText(IParameter& target, const String& text) {
  Variant max;
  target.getMax(max);
  for (int32_t v = 0, last = static_cast<int32_t>(max.asInt()); v <= last; ++v) {
    String entry;
    target.valueToString(entry, Variant(v));
    if (entry.compare(text, 0) == 0) return v;
  }
  return -1;
}
constexpr int32_t kEqNotAppliedTag = 0x65714E41;  // 'eqNA'
constexpr int32_t kBandCount = 8;

// The names of one band's parameters, each followed by the band's number
// (1..8); the type comes first.
constexpr const char* kBandRoles[] = {"eqtype", "eqgain", "eqq", "eqfreq", "eqbandon", "eqbandop"};

/// The band (0..7) that name belongs to ("eqq3" is band 2) and the index
/// of its role in kBandRoles; -1 for a name of no band.
int32_t bandOfName(const char* name, int32_t& role) {
  for (int32_t r = 0; r < static_cast<int32_t>(std::size(kBandRoles)); ++r) {
    const size_t length = std::strlen(kBandRoles[r]);
    if (std::strncmp(name, kBandRoles[r], length) != 0) continue;
    const char* digits = name + length;
    if (digits[0] < '1' || digits[0] > '0' + kBandCount || digits[1] != '\0') continue;
    role = r;
    return digits[0] - '1';
  }
  return -1;
}

/// The name of role's parameter of band (0..7).
CString bandName(int32_t role, int32_t band) {
  return CString((std::string(kBandRoles[role]) + std::to_string(band + 1)).c_str());
}

/// The path below a speaker of role's parameter of band (0..7).
CString bandPath(int32_t role, int32_t band) {
  return CString((std::string(GroupSettingsComponent::kEqPath) + "/" + bandName(role, band).str()).c_str());
}

/// The child list of attributes at the slash-separated path, or null.
Attributes* childListAt(Attributes& attributes, const char* path) {
  Attributes* list = &attributes;
  std::string rest = path;
  while (list && !rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string piece = rest.substr(0, slash);
    rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    list = unknownCast<Attributes>(list->getObject(CString(piece.c_str())));
  }
  return list;
}

/// Sets parameter to value with update even when it already holds it, so
/// the value goes out again (a reset must reach the device every time).
void setAlways(IParameter* parameter, const Variant& value) {
  if (!parameter) return;
  const bool had = parameter->hasFlag(ParamFlags::kSignalAlways);
  if (!had) parameter->setFlag(ParamFlags::kSignalAlways, true);
  parameter->setValue(value, true);
  if (!had) parameter->setFlag(ParamFlags::kSignalAlways, false);
}

String textOf(IParameter* parameter) {
  String text;
  if (parameter) parameter->toString(text);
  return text;
}

/// The IParameter of a notifying subject (retained), or empty.
ObjectReference<IParameter> parameterOf(ISubject* subject) { return queryReference<IParameter>(subject); }

/// The identity of a parameter as the signal handler delivers it.
ISubject* subjectOf(IParameter* parameter) { return queryReference<ISubject>(parameter).get(); }

/// The child at index when it is a Component (lent), else null.
Component* componentAt(const Component& parent, int32_t index) {
  ObjectNode* node = parent.getChild(index);
  return node && node->canCast(&Component::kClassInfo) ? static_cast<Component*>(node) : nullptr;
}

/// Whether member's tree holds its device's state (one in no speaker's
/// tree has no other state to wait for).
bool holdsDeviceState(const SpeakerComponent& member) {
  const SpeakerRootComponent* root = SpeakerRootComponent::above(&member);
  return !root || root->holdsDeviceState();
}

/// Sets a flag for its own lifetime.
struct ScopedFlag {
  explicit ScopedFlag(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = before_; }
  bool& flag_;
  bool before_;
};

bool askQuestion(const String& text) {
  ObjectReference<IAlert> alert = createAlert();
  if (!alert) return false;
  alert->setQuestion(text.data(), AlertKind::kPlain);
  return alert->run() == 0;
}

}  // namespace

tresult GroupSettingsComponent::Timer::queryInterface(const UID& iid, void** out) {
  return lendInterface<IIdleTask>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

GroupSettingsComponent::GroupSettingsComponent() : DovrinSpeakerComponent(String(kName)) {}

void GroupSettingsComponent::schedule() {
  constexpr int64_t kNothing = std::numeric_limits<int64_t>::max();
  int64_t due = kNothing;
  for (const IdleRequest& request : idleQueue_) due = std::min(due, request.at);
  for (const JoinJob& job : jobs_) due = std::min(due, job.lastStep + kJoinStepMs + 1);
  if (due == kNothing) {
    timer_.stop();
    return;
  }
  // The earliest due time always wins, so a stream of requests (a drag)
  // cannot keep moving the timer away.
  timer_.start(std::max(kApplyIntervalMs, due - SystemClock::now()));
}

bool GroupSettingsComponent::queueIdle(UniversalComponent* component, int64_t at) {
  if (!takesIdle_) return DovrinSpeakerComponent::queueIdle(component, at);
  if (!component) return false;
  keepIdleRequest(idleQueue_, component, at);
  if (!timer_.isRegistered() || timer_.getDueTime() > at) schedule();
  return true;
}

void GroupSettingsComponent::runDueIdle(int64_t now) {
  std::vector<ObjectReference<UniversalComponent>> due;
  for (size_t i = 0; i < idleQueue_.size();) {
    if (idleQueue_[i].at > now) {
      ++i;
      continue;
    }
    due.push_back(std::move(idleQueue_[i].component));
    idleQueue_.erase(idleQueue_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (const ObjectReference<UniversalComponent>& component : due) component->runRequestedIdle();
}

GroupSettingsComponent::GroupSettingsComponent(const GroupSettingsComponent& other)
    : DovrinSpeakerComponent(other), room_(other.room_), takesIdle_(false) {}

GroupSettingsComponent::~GroupSettingsComponent() {
  timer_.stop();
  idleQueue_.clear();
  pushTargets_ = {};
  unbindRoom();
  stopObservingDescendants(*this);
  jobs_.clear();
  heldBands_.clear();
}

tresult GroupSettingsComponent::queryInterface(const UID& iid, void** out) {
  if (iid == IIdleTask::iid) {
    *out = static_cast<IIdleTask*>(&timer_);
    return kResultOk;
  }
  return DovrinSpeakerComponent::queryInterface(iid, out);
}

// --- the room -------------------------------------------------------------------

void GroupSettingsComponent::unbindRoom() {
  if (roomTitleParam_) removeObserverOf(roomTitleParam_, asObserver());
  if (roomSubject_) removeObserverOf(roomSubject_, asObserver());
  roomTitleParam_ = nullptr;
  roomSubject_ = nullptr;
}

void GroupSettingsComponent::setRoom(GroupSettingsRoom* room) {
  unbindRoom();
  room_ = room;
  if (!room_) return;
  if ((roomTitleParam_ = room_->getRoomTitleParam())) {
    addObserverOf(roomTitleParam_, asObserver());
    // The nickname follows the room's title from the start.
    Message changed{CString(Signals::kChanged)};
    if (ISubject* title = subjectOf(roomTitleParam_)) title->signal(changed);
  }
  if ((roomSubject_ = room_->getRoomSubject())) addObserverOf(roomSubject_, asObserver());
}

// --- initialisation -----------------------------------------------------------

tresult GroupSettingsComponent::initialize(IUnknown* context) {
  const tresult result = DovrinSpeakerComponent::initialize(context);
  if (IParameter* layer = findParameterByTag(kRemoteLayerOnTag)) {
    layer->setDefault(Variant(1));
    layer->setValue(Variant(1), true);
  }
  for (int32_t i = 0, n = countChildren(); i < n; ++i)
    if (Component* child = componentAt(*this, i)) observeDescendants(*child);
  for (int32_t tag : {kRemoteCompOnTag, kRemoteHpfOnTag, kRemoteLpfOnTag})
    if (IParameter* p = findParameterByTag(tag)) p->performUpdate();
  if (!findParameter(CString(kEqNotApplied)))
    if (IParameter* marks = getParams().addString(CString(kEqNotApplied), kEqNotAppliedTag))
      marks->setFlag(ParamFlags::kReadOnly, true);
  refreshBandMarks();
  return result;
}

void GroupSettingsComponent::observeDescendants(Component& component) {
  for (int32_t i = 0, n = component.countParameters(); i < n; ++i) {
    IParameter* p = component.getParameterAt(i);
    if (p && !queryReference<IAliasParam>(p)) addObserverOf(p, asObserver());
  }
  for (int32_t i = 0, n = component.countChildren(); i < n; ++i)
    if (Component* child = componentAt(component, i)) observeDescendants(*child);
}

void GroupSettingsComponent::stopObservingDescendants(Component& component) {
  for (int32_t i = 0, n = component.countChildren(); i < n; ++i) {
    Component* child = componentAt(component, i);
    if (!child) continue;
    for (int32_t k = 0, m = child->countParameters(); k < m; ++k)
      if (IParameter* p = child->getParameterAt(k)) removeObserverOf(p, asObserver());
    stopObservingDescendants(*child);
  }
}

// --- changes --------------------------------------------------------------------

bool GroupSettingsComponent::paramChanged(IParameter* parameter) {
  if (!parameter) return false;
  const int32_t tag = parameter->getTag();
  if (tag == kModelTag || tag == kControlIdTag || (tag >= kFirstChannelLinkTag && tag <= kLastChannelLinkTag)) {
    // A speaker's own: the model is the device's, the links are copied
    // through notify (the channel links) or never (the link id).
  } else if (tag == kNicknameTag) {
    if (roomTitleParam_) roomTitleParam_->setValue(Variant(textOf(parameter)), false);
  } else {
    if (tag == kRemotePeqOnTag || tag == kRemoteCompOnTag || tag == kRemoteHpfOnTag || tag == kRemoteLpfOnTag)
      mirrorBlockSwitch(parameter);
    pushToMembers(parameter);
  }
  return SpeakerComponent::paramChanged(parameter);
}

void GroupSettingsComponent::mirrorBlockSwitch(IParameter* parameter) {
  const char* block = nullptr;
  const char* name = nullptr;
  switch (parameter->getTag()) {
    case kRemotePeqOnTag:
      block = "line/ch1/eq", name = "eqallon";
      break;
    case kRemoteCompOnTag:
      block = "line/ch1/comp", name = "on";
      break;
    case kRemoteHpfOnTag:
      block = "line/ch1/inputfilters", name = "hpfon";
      break;
    case kRemoteLpfOnTag:
      block = "line/ch1/inputfilters", name = "lpfon";
      break;
    default:
      return;
  }
  std::string path = std::string(block) + "/" + name;
  Variant value;
  if (IParameter* target = findParameterByPath(CString(path.c_str())))
    target->setValue(parameter->getValue(value), true);
}

bool GroupSettingsComponent::isPerSpeaker(IParameter* parameter) {
  // The link id would relink the whole room, the network names and lists
  // are what each speaker sees, the model and nickname are each speaker's.
  static constexpr const char* kNames[] = {"ctrl_id",      "current_ssid", "WIFIlist", "WIFIstrengthlist",
                                           "WIFIlocklist", "model",        "nickname"};
  const char* name = parameter->getName().str();
  for (const char* n : kNames)
    if (std::strcmp(n, name) == 0) return true;
  return false;
}

bool GroupSettingsComponent::relativePath(IParameter* parameter, CString& out) const {
  auto controller = queryReference<IUnknown>(parameter->getController());
  auto* owner = unknownCast<UniversalComponent>(controller.get());
  if (!owner) return false;
  // The path is built from the owner up to this group, so it is the same
  // path in every speaker whatever the group's own place in the tree.
  std::string path = parameter->getName().str();
  for (const ObjectNode* node = owner; node != this; node = node->getParentNode()) {
    if (!node) return false;
    std::string name;
    const String& n = node->getName();
    for (int32_t k = 0; k < n.length(); ++k) name += n.charAt(k) <= 0x7F ? static_cast<char>(n.charAt(k)) : '?';
    path = name + "/" + path;
  }
  out = path.c_str();
  return true;
}

int32_t GroupSettingsComponent::bandOf(IParameter* parameter, bool& isType) const {
  UniversalComponent* eq = getInputEq();
  auto controller = queryReference<IUnknown>(parameter->getController());
  if (!eq || unknownCast<UniversalComponent>(controller.get()) != eq) return -1;
  int32_t role = -1;
  const int32_t band = bandOfName(parameter->getName().str(), role);
  isType = role == 0;
  return band;
}

void GroupSettingsComponent::pushToMembers(IParameter* parameter) {
  if (!parameter || !room_ || isPerSpeaker(parameter)) return;
  CString path;
  std::vector<ObjectReference<SpeakerComponent>> members = room_->collectLiveSpeakers();
  // A drag pushes one parameter many times over to the same members: their
  // parameters are found by path once and then kept (counted) until the
  // parameter or the members change. A kept one that has left its speaker's
  // tree (its controller is gone) is looked up again. A push that a member
  // causes while it is set (re-entrant) finds its own.
  PushTargets local;
  PushTargets& cache = pushing_ ? local : pushTargets_;
  bool isType = false;
  const int32_t band = bandOf(parameter, isType);
  if (cache.source != parameter || cache.members != members) {
    if (!relativePath(parameter, path)) return;
    cache.source = parameter;
    cache.path = path;
    cache.members = std::move(members);
    cache.targets.assign(cache.members.size(), nullptr);
    cache.typePath = band >= 0 ? bandPath(0, band) : CString();
    cache.types.assign(band >= 0 ? cache.members.size() : 0, nullptr);
  }
  Variant value;
  parameter->getValue(value);
  const bool always = parameter->hasFlag(ParamFlags::kSignalAlways);
  IParameter* groupType = band >= 0 ? findParameterByPath(cache.typePath) : nullptr;
  // Any other list goes by the text of its entry: a member's own list may
  // order its entries otherwise, or lack the group's.
  const bool byText = band < 0 && parameter->getType() == ParamType::kList;
  String groupText;
  if (byText) parameter->toString(groupText);
  ScopedFlag pushing(pushing_);
  for (size_t i = 0; i < cache.members.size(); ++i) {
    ObjectReference<IParameter>& target = cache.targets[i];
    if (!target || !target->getController()) target.assign(cache.members[i]->findParameterByPath(cache.path));
    if (!target) continue;
    // Held for the call: what the member does may end the kept list.
    ObjectReference<IParameter> hold = target;
    Variant sent = value;
    if (band >= 0) {
      // A band goes by the meaning of its type: what the member's list
      // lacks is not sent, nor are that band's other values, which mean
      // nothing without it. Until the device's state is in, the member's
      // list and type are the model's: the band waits for the state.
      if (!holdsDeviceState(*cache.members[i])) {
        holdBand(band, *cache.members[i]);
        continue;
      }
      ObjectReference<IParameter>& type = cache.types[i];
      if (!type || !type->getController()) type.assign(cache.members[i]->findParameterByPath(cache.typePath));
      const int32_t entry = EqBandKind::matchEntry(groupType, type.get());
      if (entry < 0) continue;
      ObjectReference<IParameter> memberType = type;
      Variant current;
      if (memberType->getValue(current).asInt() != entry) {
        // The member's band is of another kind (its own, or one the group
        // could not give it): it takes the group's type and then the
        // band's values it may have missed.
        ObjectReference<SpeakerComponent> member = cache.members[i];
        pushWholeBand(band, *member, *memberType, entry);
        continue;
      }
      if (isType) sent = Variant(entry);
    } else if (byText) {
      const int32_t entry = entryWithText(*hold, groupText);
      if (entry < 0) continue;
      sent = Variant(entry);
    }
    if (always)
      setAlways(hold.get(), sent);
    else
      hold->setValue(sent, true);
  }
  if (band >= 0 && isType) refreshBandMarks();
}

void GroupSettingsComponent::pushBandValues(int32_t band, SpeakerComponent& member) {
  for (int32_t role = 1; role < static_cast<int32_t>(std::size(kBandRoles)); ++role) {
    const CString path = bandPath(role, band);
    IParameter* ours = findParameterByPath(path);
    ObjectReference<IParameter> theirs(member.findParameterByPath(path));
    if (!ours || !theirs) continue;
    Variant value;
    theirs->setValue(ours->getValue(value), true);
  }
}

void GroupSettingsComponent::pushWholeBand(int32_t band, SpeakerComponent& member, IParameter& memberType,
                                           int32_t entry) {
  memberType.setValue(Variant(entry), true);
  pushBandValues(band, member);
}

void GroupSettingsComponent::holdBand(int32_t band, SpeakerComponent& member) {
  auto held =
      std::find_if(heldBands_.begin(), heldBands_.end(), [&member](const HeldBands& h) { return h.member == &member; });
  if (held == heldBands_.end()) {
    heldBands_.push_back({ObjectReference<SpeakerComponent>(&member), 0});
    held = std::prev(heldBands_.end());
    // The waiting work holds the group, as a join waiting for the state.
    ObjectReference<GroupSettingsComponent> self(this);
    ObjectReference<SpeakerComponent> kept(&member);
    SpeakerRootComponent::runWhenStateApplied(member, &heldBands_, [self, kept] { self->pushHeldBands(*kept); });
  }
  held->bands |= 1u << band;
}

void GroupSettingsComponent::pushHeldBands(SpeakerComponent& member) {
  auto held =
      std::find_if(heldBands_.begin(), heldBands_.end(), [&member](const HeldBands& h) { return h.member == &member; });
  if (held == heldBands_.end()) return;
  const uint32_t bands = held->bands;
  heldBands_.erase(held);
  if (!room_) return;
  const std::vector<ObjectReference<SpeakerComponent>> members = room_->collectLiveSpeakers();
  if (std::find_if(members.begin(), members.end(),
                   [&member](const ObjectReference<SpeakerComponent>& m) { return m == &member; }) == members.end())
    return;
  ScopedFlag pushing(pushing_);
  for (int32_t band = 0; band < kBandCount; ++band) {
    if ((bands & (1u << band)) == 0) continue;
    ObjectReference<IParameter> type(member.findParameterByPath(bandPath(0, band)));
    const int32_t entry = EqBandKind::matchEntry(findParameterByPath(bandPath(0, band)), type.get());
    if (entry >= 0) pushWholeBand(band, member, *type, entry);
  }
  refreshBandMarks();
}

bool GroupSettingsComponent::isBandApplied(int32_t band, SpeakerComponent* member) const {
  if (!member || band < 0 || band >= kBandCount) return false;
  const CString path = bandPath(0, band);
  return EqBandKind::matchEntry(findParameterByPath(path), member->findParameterByPath(path)) >= 0;
}

String GroupSettingsComponent::describeBandsNotApplied() const {
  String text;
  if (!room_) return text;
  std::vector<ObjectReference<SpeakerComponent>> members;
  for (ObjectReference<SpeakerComponent>& m : room_->collectLiveSpeakers())
    if (std::find(members.begin(), members.end(), m) == members.end()) members.push_back(std::move(m));
  for (int32_t band = 0; band < kBandCount; ++band) {
    String names;
    for (const ObjectReference<SpeakerComponent>& member : members) {
      if (isBandApplied(band, member.get())) continue;
      String name = textOf(member->getDeviceParams().nickname);
      if (name.isEmpty()) name = textOf(member->getDeviceParams().model);
      if (name.isEmpty()) name = member->getId();
      if (!names.isEmpty()) names.append(String(", "));
      names.append(name);
    }
    if (names.isEmpty()) continue;
    if (!text.isEmpty()) text.append(String("; "));
    text.append(String("Band ")).appendInt(band + 1).append(String(" ("));
    text.append(textOf(findParameterByPath(bandPath(0, band)))).append(String("): ")).append(names);
  }
  return text;
}

void GroupSettingsComponent::refreshBandMarks() {
  IParameter* marks = findParameter(CString(kEqNotApplied));
  if (!marks) return;
  const String text = describeBandsNotApplied();
  if (textOf(marks).compare(text) != 0) marks->setValue(Variant(text), false);
}

void GroupSettingsComponent::adaptBandsTo(SpeakerComponent& member, Attributes& snapshot, Attributes& ownEq) const {
  Attributes* eq = childListAt(snapshot, kEqPath);
  if (!eq) return;
  for (int32_t band = 0; band < kBandCount; ++band) {
    Variant type;
    if (!eq->getAttribute(type, bandName(0, band))) continue;
    String text;
    if (IParameter* ours = findParameterByPath(bandPath(0, band))) ours->valueToString(text, type);
    const int32_t entry = EqBandKind::findEntry(member.findParameterByPath(bandPath(0, band)), text);
    if (entry >= 0) {
      (void)eq->setAttribute(bandName(0, band), Variant(entry), 0);
      continue;
    }
    // The member keeps the band it had: none of the group's values for it.
    for (int32_t role = 0; role < static_cast<int32_t>(std::size(kBandRoles)); ++role) {
      Variant own;
      if (ownEq.getAttribute(own, bandName(role, band)))
        (void)eq->setAttribute(bandName(role, band), own, 0);
      else
        (void)eq->removeAttribute(bandName(role, band));
    }
  }
}

void GroupSettingsComponent::notify(ISubject* subject, IMessage& message) {
  if (messageHasId(message, Signals::kChanged)) {
    if (message.getArgCount() > 0 && message.getArg(0).isInt() && message.getArg(0).asInt64() == kOriginalChanged)
      return;
    if (unknownCast<CommandParam>(subject)) return;
    if (roomTitleParam_ && subject == subjectOf(roomTitleParam_)) {
      if (IParameter* nickname = findParameterByTag(kNicknameTag))
        nickname->setValue(Variant(textOf(roomTitleParam_)), false);
    } else if (roomSubject_ && subject == roomSubject_) {
      // Speakers were placed, removed, or came or went.
      refreshBandMarks();
    } else if (auto parameter = parameterOf(subject)) {
      pushToMembers(parameter.get());
    }
  } else if (messageHasId(message, Signals::kDestroyed)) {
    removeObserverOf(subject, asObserver());
    if (roomTitleParam_ && subject == subjectOf(roomTitleParam_)) roomTitleParam_ = nullptr;
    if (subject == roomSubject_) roomSubject_ = nullptr;
  } else if (messageHasId(message, GroupSettingsRoom::kRoomConfigured)) {
    if (room_) {
      auto members = room_->collectLiveSpeakers();
      if (!members.empty()) adoptFromMember(members.front().get());
      refreshBandMarks();
    }
  }
  // The speaker's own reactions; the Dovrin variant's output links do not
  // apply to a group, which has no outputs.
  SpeakerComponent::notify(subject, message);
}

// --- members --------------------------------------------------------------------

void GroupSettingsComponent::adoptFromMember(SpeakerComponent* member) {
  if (!member) return;
  IParameter* contour = findParameterByTag(kContourTag);
  IParameter* theirs = member->findParameter(CString("contour"));
  auto list = queryReference<IListParam>(contour);
  if (list && theirs) {
    Variant remembered;
    contour->getValue(remembered);
    list->removeAll();
    Variant max;
    theirs->getMax(max);
    const int32_t last = max.asInt();
    contour->setMax(Variant(last));
    for (int32_t v = 0; v <= last; ++v) {
      String text;
      theirs->valueToString(text, Variant(v));
      list->appendString(text);
    }
    contour->setValue(remembered, true);
  }
  IParameter* hpf = findParameterByPath(CString("line/ch1/hpf/hpfreq"));
  IParameter* theirHpf = member->findParameterByPath(CString("line/ch1/hpf/hpfreq"));
  if (hpf && theirHpf) {
    Variant value;
    hpf->setValue(theirHpf->getValue(value), true);
  }
}

bool GroupSettingsComponent::addMember(SpeakerComponent* speaker) {
  if (!speaker) return false;
  adoptFromMember(speaker);
  if (IParameter* solo = speaker->findParameter(CString("solo"))) solo->enable(true);
  refreshBandMarks();
  // The reset loses what the group's snapshot leaves out (the outputs, the
  // links): only with the user's consent.
  // The person is told which speaker and which group this is about.
  String speakerName = textOf(speaker->getDeviceParams().nickname);
  if (speakerName.isEmpty()) speakerName = speaker->getId();
  String question(u"The speaker \"");
  question.append(speakerName).appendChars(u"\" joins the group \"");
  // The group's name is its room's title (the nickname follows it later).
  question.append(textOf(roomTitleParam_ ? roomTitleParam_ : findParameterByTag(kNicknameTag)));
  question.appendChars(u"\".\n");
  question.append(String(kJoinQuestion)).append(String(kAreYouSure));
  if (!askQuestion(question)) return false;
  // The member's nickname, its own EQ and the settings it takes mean its
  // device's own values: the join starts once the member's tree holds
  // them, unless the room went meanwhile (the room is only compared).
  ObjectReference<GroupSettingsComponent> self(this);
  ObjectReference<SpeakerComponent> member(speaker);
  SpeakerRootComponent::runWhenStateApplied(*speaker, this, [self, member, room = room_] {
    if (self->room_ == room) self->startJoin(*member);
  });
  return true;
}

void GroupSettingsComponent::startJoin(SpeakerComponent& member) {
  JoinJob job;
  job.member.assign(&member);
  job.ownEq = makeObject<Attributes>();
  if (UniversalComponent* eq = member.getInputEq()) saveComponentSettings(*eq, *job.ownEq);
  job.savedNickname = textOf(member.getDeviceParams().nickname);
  jobs_.push_back(std::move(job));
  schedule();
}

void GroupSettingsComponent::cancelPendingJob(SpeakerComponent* speaker) {
  if (SpeakerRootComponent* root = SpeakerRootComponent::above(speaker)) {
    root->cancelStateWork(this);
    root->cancelStateWork(&heldBands_);
  }
  std::erase_if(heldBands_, [speaker](const HeldBands& h) { return h.member == speaker; });
  // The kept push targets would hold a speaker that left.
  if (!pushing_) pushTargets_ = {};
  for (size_t i = jobs_.size(); i-- > 0;)
    if (jobs_[i].member == speaker) {
      jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  refreshBandMarks();
}

void GroupSettingsComponent::onTimer() {
  onIdle();
  const int64_t now = SystemClock::now();
  runDueIdle(now);
  for (size_t i = jobs_.size(); i-- > 0;) {
    if (i >= jobs_.size()) continue;  // a step made the list shorter
    if (now <= jobs_[i].lastStep + kJoinStepMs) continue;
    // The step runs on copies: what the member does in between may cancel
    // jobs, this one included.
    ObjectReference<SpeakerComponent> member = jobs_[i].member;
    if (jobs_[i].step == 0) {
      jobs_[i].lastStep = now;
      jobs_[i].step = 1;
      IParameter* reset = member->findParameterByTag(kFactoryResetTag);
      const bool had = reset && reset->hasFlag(ParamFlags::kSignalAlways);
      if (reset && !had) reset->setFlag(ParamFlags::kSignalAlways, true);
      member->factoryReset();
      if (reset && !had) reset->setFlag(ParamFlags::kSignalAlways, false);
      continue;
    }
    // The group's settings as they are now: a change made since the join
    // began (the reset took it from the member) is among them.
    auto snapshot = makeObject<Attributes>();
    saveComponentSettings(*this, *snapshot);
    ObjectReference<Attributes> ownEq = jobs_[i].ownEq;
    const String nickname = jobs_[i].savedNickname;
    jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
    adaptBandsTo(*member, *snapshot, *ownEq);
    loadComponentSettings(*member, *snapshot);
    if (!nickname.isEmpty())
      if (IParameter* p = member->getDeviceParams().nickname) p->setValue(Variant(nickname), true);
    refreshBandMarks();
  }
  schedule();
}

// --- the speaker's operations ---------------------------------------------------------

void GroupSettingsComponent::factoryReset() {
  resetToDefaults();
  setAlways(findParameterByTag(kFactoryResetTag), Variant(1.0));
  if (IParameter* nickname = findParameterByTag(kNicknameTag))
    nickname->fromString(String(GroupSettingsRoom::kNewGroupTitle), true);
}

bool GroupSettingsComponent::isSubWoofer() const {
  if (!room_) return false;
  auto members = room_->collectLiveSpeakers();
  return !members.empty() && members.front()->isSubWoofer();
}

bool GroupSettingsComponent::isOutsideVenue() { return true; }

bool GroupSettingsComponent::confirmFactoryReset() {
  String text(room_ && room_->countPositions() > 0 ? kResetGroupAndSpeakers : kResetGroup);
  text.append(String(kAreYouSure));
  return askQuestion(text);
}

bool GroupSettingsComponent::getProperty(Variant& value, const CString& name) {
  if (name == "isHavix") {
    bool havix = false;
    if (room_)
      for (const ObjectReference<SpeakerComponent>& member : room_->collectLiveSpeakers()) {
        Variant answer;
        if (member->getProperty(answer, name) && answer.asInt() != 0) {
          havix = true;
          break;
        }
      }
    value = havix;
    return true;
  }
  return DovrinSpeakerComponent::getProperty(value, name);
}
