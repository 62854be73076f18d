#pragma once

#include <cstdint>
#include <vector>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "speakers/components/speakercomponent.h"

class Attributes;
class GroupSettingsComponent;
class IParameter;
class Variant;

/// How the bands of a group's EQ map onto each member's bands: a band type
/// goes as the member's entry of the same kind (EqBandKind), the band's
/// other values as plain values, and a band whose type on the member
/// differs takes the type and the whole band. A band whose kind the
/// member's type list lacks reaches that member not at all. A member whose
/// tree does not hold its device's state yet gets an edited band once that
/// state is there (SpeakerRootComponent::whenStateApplied).
///
/// Owns the bands waiting for a member's state, each holding its member
/// counted, and their work waiting in the members' roots (whose waiting
/// work holds the group). The group is lent: it owns the mapping and
/// outlives it; so is pushing, the group's flag for a push under way, set
/// while held bands go out. Failures answer as each member says. GUI thread
/// only.
class GroupBandMapping {
 public:
  static constexpr int32_t kBandCount = 8;

  GroupBandMapping(GroupSettingsComponent& group, bool& pushing) : group_(group), pushing_(pushing) {}
  GroupBandMapping(const GroupBandMapping&) = delete;
  GroupBandMapping& operator=(const GroupBandMapping&) = delete;

  /// The band (0..7) that a parameter name belongs to ("eqq3" is band 2)
  /// and the index of its role (0 for the type, then gain, Q, frequency
  /// and the two switches); -1 (role untouched) for a name of no band.
  static int32_t bandOfName(const char* name, int32_t& role);
  /// The path below a speaker of role's parameter of band (0..7).
  static CString bandPath(int32_t role, int32_t band);

  /// The band (0..7) of a parameter of the group's EQ that belongs to one
  /// band, -1 for any other; isType tells whether it is the band's type.
  int32_t bandOf(IParameter* parameter, bool& isType) const;
  /// Whether a pushed value of band (isType: its type) goes on to member,
  /// whose type parameter of the band is kept in type (looked up at
  /// typePath when empty or gone). False when nothing more goes: member's
  /// tree does not hold its device's state yet (the band is held for it),
  /// its type list lacks the kind of groupType, or its band was of another
  /// kind and has now taken the whole band. True when value goes on; for
  /// the type, value is then the member's entry.
  bool fitToMember(int32_t band, bool isType, SpeakerComponent& member, IParameter* groupType, const CString& typePath,
                   ObjectReference<IParameter>& type, Variant& value);
  /// Drops the bands held for speaker and their work waiting in its root.
  void dropHeld(const SpeakerComponent* speaker);
  /// Drops every held band (their waiting work finds none).
  void clear() { held_.clear(); }

  /// Whether band of the group's EQ reaches member: the member's band
  /// type list has an entry of the kind of the group band's type. False
  /// for a null member and when either lacks the band.
  bool isBandApplied(int32_t band, SpeakerComponent* member) const;
  /// For the room's live members: every band that does not reach them
  /// all, as "Band N (type): " and their names; empty without a room.
  String describeBandsNotApplied() const;
  /// Rewrites the group's EQ settings in snapshot for member: each band
  /// type becomes the member's entry of the same kind; a band whose kind
  /// the member lacks takes the member's own values from ownEq. Nothing
  /// when snapshot holds no EQ.
  void adaptBandsTo(SpeakerComponent& member, Attributes& snapshot, Attributes& ownEq) const;

 private:
  /// Bands edited while a member's tree waited for its device's state.
  struct HeldBands {
    ObjectReference<SpeakerComponent> member;
    uint32_t bands = 0;  // bit n: band n
  };

  /// Sets the band's values other than its type (gain, Q, frequency and
  /// switches) in member to the group's, each with update.
  void pushBandValues(int32_t band, SpeakerComponent& member);
  /// Sets memberType (member's type of band) to entry with update, then
  /// the band's other values.
  void pushWholeBand(int32_t band, SpeakerComponent& member, IParameter& memberType, int32_t entry);
  /// Keeps band to be pushed to member once member's tree holds its
  /// device's state.
  void holdBand(int32_t band, SpeakerComponent& member);
  /// Pushes the bands kept for member whole, each by the band rule against
  /// the device's entries, while it is a live speaker of the room; then
  /// the group refreshes its marks.
  void pushHeldBands(SpeakerComponent& member);

  GroupSettingsComponent& group_;
  bool& pushing_;
  std::vector<HeldBands> held_;
};
