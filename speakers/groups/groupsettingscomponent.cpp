#include "speakers/groups/groupsettingscomponent.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "core/containers/scopedvalue.h"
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
  due = std::min(due, joins_.nextStepDue());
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
  joins_.clear();
  bands_.clear();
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
  const int32_t band = bands_.bandOf(parameter, isType);
  if (cache.source != parameter || cache.members != members) {
    if (!relativePath(parameter, path)) return;
    cache.source = parameter;
    cache.path = path;
    cache.members = std::move(members);
    cache.targets.assign(cache.members.size(), nullptr);
    cache.typePath = band >= 0 ? GroupBandMapping::bandPath(0, band) : CString();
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
  ScopedValue<bool> pushing(pushing_, true);
  for (size_t i = 0; i < cache.members.size(); ++i) {
    ObjectReference<IParameter>& target = cache.targets[i];
    if (!target || !target->getController()) target.assign(cache.members[i]->findParameterByPath(cache.path));
    if (!target) continue;
    // Held for the call: what the member does may end the kept list.
    ObjectReference<IParameter> hold = target;
    Variant sent = value;
    if (band >= 0) {
      if (!bands_.fitToMember(band, isType, *cache.members[i], groupType, cache.typePath, cache.types[i], sent))
        continue;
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

bool GroupSettingsComponent::isBandApplied(int32_t band, SpeakerComponent* member) const {
  return bands_.isBandApplied(band, member);
}

String GroupSettingsComponent::describeBandsNotApplied() const { return bands_.describeBandsNotApplied(); }

void GroupSettingsComponent::refreshBandMarks() {
  IParameter* marks = findParameter(CString(kEqNotApplied));
  if (!marks) return;
  const String text = describeBandsNotApplied();
  if (textOf(marks).compare(text) != 0) marks->setValue(Variant(text), false);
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
  joins_.start(member);
  schedule();
}

void GroupSettingsComponent::cancelPendingJob(SpeakerComponent* speaker) {
  if (SpeakerRootComponent* root = SpeakerRootComponent::above(speaker)) root->cancelStateWork(this);
  bands_.dropHeld(speaker);
  // The kept push targets would hold a speaker that left.
  if (!pushing_) pushTargets_ = {};
  joins_.cancelLast(speaker);
  refreshBandMarks();
}

void GroupSettingsComponent::onTimer() {
  onIdle();
  const int64_t now = SystemClock::now();
  runDueIdle(now);
  joins_.runDue(now);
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
