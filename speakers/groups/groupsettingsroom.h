#pragma once

#include <cstdint>
#include <vector>

#include "core/object/objectreference.h"

class IParameter;
class ISubject;
class SpeakerComponent;

/// The room whose speakers a group settings component stands for, as the
/// group reaches it: the rooms above the speakers implement it, so the
/// speakers never include the rooms.
///
/// Everything answered is lent, except the retained speakers of
/// collectLiveSpeakers. GUI thread only.
class GroupSettingsRoom {
 public:
  /// What the room signals after a load, so the group adopts its settings.
  static constexpr const char* kRoomConfigured = "roomConfigured";
  /// The title of a new room and the nickname of a group reset to its
  /// factory settings.
  static constexpr const char* kNewGroupTitle = "New Group...";

  /// The room as the subject that signals "roomConfigured" after a load.
  virtual ISubject* getRoomSubject() = 0;
  /// The room's "roomTitle" parameter, or null.
  virtual IParameter* getRoomTitleParam() = 0;
  /// The positions the room counts (a Master group's iteration adds none).
  virtual int32_t countPositions() const = 0;
  /// The live speakers of the room: for every group in order, the speaker
  /// of every position its iteration yields that has a speaker component.
  /// A speaker reached through its own group and a Master group is in the
  /// list twice.
  virtual std::vector<ObjectReference<SpeakerComponent>> collectLiveSpeakers() = 0;

 protected:
  ~GroupSettingsRoom() = default;
};
