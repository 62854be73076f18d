#pragma once

#include "core/text/string.h"

class SpeakerGroup;
class SpeakerPosition;
class SpeakerRoom;

/// Moves, removes and swaps positions in the rooms of the current venue,
/// and renames a room, made for one operation on the room that holds a
/// given group.
///
/// Owns nothing: the room, groups and positions are lent for the calls.
/// GUI thread only.
class SpeakerRoomEditor {
 public:
  /// The editor of the room of the current venue whose groups hold group;
  /// without room when none does.
  explicit SpeakerRoomEditor(SpeakerGroup* group);
  /// The editor of room (lent; may be null).
  explicit SpeakerRoomEditor(SpeakerRoom* room) : room_(room) {}

  SpeakerRoom* getRoom() const { return room_; }

  /// Moves position into target: every position of its speaker id leaves
  /// the room's groups, position is appended to target and attached to
  /// target's room, its speaker is deselected. True.
  bool movePosition(SpeakerGroup* target, SpeakerPosition* position);
  /// Takes position out of group (deselecting its live speaker first).
  /// False when it was not in the group.
  bool removePosition(SpeakerGroup* group, SpeakerPosition* position);
  /// Removes the first position of speakerID, in venue order, that its
  /// group both holds and yields. True when one was removed.
  bool removeSpeakerFromVenue(const String& speakerID);
  /// Exchanges the locations of two different positions; false for the
  /// same one (or null).
  bool swapLocations(SpeakerPosition* a, SpeakerPosition* b);
  /// The room's title and its "roomTitle" (with update: its group's name
  /// follows) become name; the room counts as changed, so the venue keeps
  /// it. False (nothing changed) without a room or for an empty name.
  bool rename(const String& name);

 private:
  SpeakerRoom* room_ = nullptr;
};
