#include "speakers/groups/groupbandmapping.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "core/containers/scopedvalue.h"
#include "core/values/variant.h"
#include "remote/components/universalcomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/eq/eqbandkind.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "speakers/groups/groupsettingsroom.h"

namespace {

// The names of one band's parameters, each followed by the band's number
// (1..8); the type comes first.
constexpr const char* kBandRoles[] = {"eqtype", "eqgain", "eqq", "eqfreq", "eqbandon", "eqbandop"};

/// The name of role's parameter of band (0..7).
CString bandName(int32_t role, int32_t band) {
  return CString((std::string(kBandRoles[role]) + std::to_string(band + 1)).c_str());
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

String textOf(IParameter* parameter) {
  String text;
  if (parameter) parameter->toString(text);
  return text;
}

/// Whether member's tree holds its device's state (one in no speaker's
/// tree has no other state to wait for).
bool holdsDeviceState(const SpeakerComponent& member) {
  const SpeakerRootComponent* root = SpeakerRootComponent::above(&member);
  return !root || root->holdsDeviceState();
}

}  // namespace

int32_t GroupBandMapping::bandOfName(const char* name, int32_t& role) {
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

CString GroupBandMapping::bandPath(int32_t role, int32_t band) {
  return CString((std::string(GroupSettingsComponent::kEqPath) + "/" + bandName(role, band).str()).c_str());
}

int32_t GroupBandMapping::bandOf(IParameter* parameter, bool& isType) const {
  UniversalComponent* eq = group_.getInputEq();
  auto controller = queryReference<IUnknown>(parameter->getController());
  if (!eq || unknownCast<UniversalComponent>(controller.get()) != eq) return -1;
  int32_t role = -1;
  const int32_t band = bandOfName(parameter->getName().str(), role);
  isType = role == 0;
  return band;
}

bool GroupBandMapping::fitToMember(int32_t band, bool isType, SpeakerComponent& member, IParameter* groupType,
                                   const CString& typePath, ObjectReference<IParameter>& type, Variant& value) {
  // A band goes by the meaning of its type: what the member's list
  // lacks is not sent, nor are that band's other values, which mean
  // nothing without it. Until the device's state is in, the member's
  // list and type are the model's: the band waits for the state.
  if (!holdsDeviceState(member)) {
    holdBand(band, member);
    return false;
  }
  if (!type || !type->getController()) type.assign(member.findParameterByPath(typePath));
  const int32_t entry = EqBandKind::matchEntry(groupType, type.get());
  if (entry < 0) return false;
  ObjectReference<IParameter> memberType = type;
  Variant current;
  if (memberType->getValue(current).asInt() != entry) {
    // The member's band is of another kind (its own, or one the group
    // could not give it): it takes the group's type and then the
    // band's values it may have missed.
    ObjectReference<SpeakerComponent> held(&member);
    pushWholeBand(band, *held, *memberType, entry);
    return false;
  }
  if (isType) value = Variant(entry);
  return true;
}

void GroupBandMapping::pushBandValues(int32_t band, SpeakerComponent& member) {
  for (int32_t role = 1; role < static_cast<int32_t>(std::size(kBandRoles)); ++role) {
    const CString path = bandPath(role, band);
    IParameter* ours = group_.findParameterByPath(path);
    ObjectReference<IParameter> theirs(member.findParameterByPath(path));
    if (!ours || !theirs) continue;
    Variant value;
    theirs->setValue(ours->getValue(value), true);
  }
}

void GroupBandMapping::pushWholeBand(int32_t band, SpeakerComponent& member, IParameter& memberType, int32_t entry) {
  memberType.setValue(Variant(entry), true);
  pushBandValues(band, member);
}

void GroupBandMapping::holdBand(int32_t band, SpeakerComponent& member) {
  auto held = std::find_if(held_.begin(), held_.end(), [&member](const HeldBands& h) { return h.member == &member; });
  if (held == held_.end()) {
    held_.push_back({ObjectReference<SpeakerComponent>(&member), 0});
    held = std::prev(held_.end());
    // The waiting work holds the group, as a join waiting for the state,
    // and with it this mapping.
    ObjectReference<GroupSettingsComponent> self(&group_);
    ObjectReference<SpeakerComponent> kept(&member);
    SpeakerRootComponent::runWhenStateApplied(member, &held_, [self, this, kept] { pushHeldBands(*kept); });
  }
  held->bands |= 1u << band;
}

void GroupBandMapping::pushHeldBands(SpeakerComponent& member) {
  auto held = std::find_if(held_.begin(), held_.end(), [&member](const HeldBands& h) { return h.member == &member; });
  if (held == held_.end()) return;
  const uint32_t bands = held->bands;
  held_.erase(held);
  GroupSettingsRoom* room = group_.getRoom();
  if (!room) return;
  const std::vector<ObjectReference<SpeakerComponent>> members = room->collectLiveSpeakers();
  if (std::find_if(members.begin(), members.end(),
                   [&member](const ObjectReference<SpeakerComponent>& m) { return m == &member; }) == members.end())
    return;
  ScopedValue<bool> pushing(pushing_, true);
  for (int32_t band = 0; band < kBandCount; ++band) {
    if ((bands & (1u << band)) == 0) continue;
    ObjectReference<IParameter> type(member.findParameterByPath(bandPath(0, band)));
    const int32_t entry = EqBandKind::matchEntry(group_.findParameterByPath(bandPath(0, band)), type.get());
    if (entry >= 0) pushWholeBand(band, member, *type, entry);
  }
  group_.refreshBandMarks();
}

void GroupBandMapping::dropHeld(const SpeakerComponent* speaker) {
  if (SpeakerRootComponent* root = SpeakerRootComponent::above(speaker)) root->cancelStateWork(&held_);
  std::erase_if(held_, [speaker](const HeldBands& h) { return h.member == speaker; });
}

bool GroupBandMapping::isBandApplied(int32_t band, SpeakerComponent* member) const {
  if (!member || band < 0 || band >= kBandCount) return false;
  const CString path = bandPath(0, band);
  return EqBandKind::matchEntry(group_.findParameterByPath(path), member->findParameterByPath(path)) >= 0;
}

String GroupBandMapping::describeBandsNotApplied() const {
  String text;
  GroupSettingsRoom* room = group_.getRoom();
  if (!room) return text;
  std::vector<ObjectReference<SpeakerComponent>> members;
  for (ObjectReference<SpeakerComponent>& m : room->collectLiveSpeakers())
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
    text.append(textOf(group_.findParameterByPath(bandPath(0, band)))).append(String("): ")).append(names);
  }
  return text;
}

void GroupBandMapping::adaptBandsTo(SpeakerComponent& member, Attributes& snapshot, Attributes& ownEq) const {
  Attributes* eq = childListAt(snapshot, GroupSettingsComponent::kEqPath);
  if (!eq) return;
  for (int32_t band = 0; band < kBandCount; ++band) {
    Variant type;
    if (!eq->getAttribute(type, bandName(0, band))) continue;
    String text;
    if (IParameter* ours = group_.findParameterByPath(bandPath(0, band))) ours->valueToString(text, type);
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
