/*
 * Edits where speakers sit in the groups of a room, and the room's name, by calling the groups and
 * rooms directly. A move first takes the speaker's id out of the groups of the editor's room, then
 * adds the position to the target and attaches its speaker there. Changes to the editor's room
 * finish with updateRoomState, so its observers and "muteAll" follow.
 */
#include "rooms/model/speakerroomeditor.h"

#include "core/object/objectreference.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/system/kernel/systemclock.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venuerooms.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"

SpeakerRoomEditor::SpeakerRoomEditor(SpeakerGroup* group) {
  if (!group) return;
  for (const ObjectReference<SpeakerRoom>& room : VenueRooms::currentRooms())
    if (room->getGroups().indexOf(group) >= 0) {
      // The editor keeps a plain pointer once the loop's reference ends, so it must not outlive
      // the venue's hold on the room.
      room_ = room.get();
      return;
    }
}

bool SpeakerRoomEditor::movePosition(SpeakerGroup* target, SpeakerPosition* position) {
  if (!target || !position) return false;
  // The moved position may be one of those removed below.
  ObjectReference<SpeakerPosition> keep(position);
  const String speakerID = position->getSpeakerID();
  if (room_) {
    const ObjectArray& groups = room_->getGroups();
    // A group can find a position that it does not hold itself; removePosition then returns false
    // and the loop goes on to the next group.
    for (int32_t i = 0; i < groups.count(); ++i) {
      auto* group = static_cast<SpeakerGroup*>(groups.at(i));
      if (SpeakerPosition* found = group->findPosition(speakerID)) removePosition(group, found);
    }
  }
  if (!target->addPosition(position)) return false;
  // The target's room can differ from room_, so the speaker joins the group settings and Mute All
  // of the room it arrives in.
  if (SpeakerRoom* targetRoom = target->getRoom()) targetRoom->attachSpeaker(position);
  if (SpeakerComponent* speaker = position->getSpeakerComponent())
    if (IParameter* selected = speaker->findParameter(CString("selected"))) selected->setValue(Variant(0.0), true);
  if (room_) room_->updateRoomState();
  return true;
}

bool SpeakerRoomEditor::removePosition(SpeakerGroup* group, SpeakerPosition* position) {
  if (!group || !position) return false;
  if (SpeakerNetworkItem* item = position->getSpeaker()) item->setSelected(false, false);
  if (!group->removePosition(position)) return false;
  if (room_) room_->updateRoomState();
  return true;
}

bool SpeakerRoomEditor::removeSpeakerFromVenue(const String& speakerID) {
  for (const ObjectReference<SpeakerRoom>& room : VenueRooms::currentRooms()) {
    const ObjectArray& groups = room->getGroups();
    for (int32_t i = 0, n = groups.count(); i < n; ++i) {
      auto* group = static_cast<SpeakerGroup*>(groups.at(i));
      SpeakerPosition* position = group->findPosition(speakerID);
      // The room that loses the position updates its state.
      if (position && group->containsPosition(position) &&
          SpeakerRoomEditor(room.get()).removePosition(group, position))
        return true;
    }
  }
  return false;
}

bool SpeakerRoomEditor::swapLocations(SpeakerPosition* a, SpeakerPosition* b) {
  if (!a || !b || a == b) return false;
  // Both coordinates are saved before a is overwritten: with a at (1, 2) and b at (5, 6), a
  // becomes (5, 6) and b takes the saved (1, 2).
  const int32_t x = a->getLocationX(), y = a->getLocationY();
  a->setLocation(b->getLocationX(), b->getLocationY());
  b->setLocation(x, y);
  if (room_) room_->updateRoomState();
  return true;
}

bool SpeakerRoomEditor::rename(const String& name) {
  if (!room_ || name.isEmpty()) return false;
  room_->setTitle(name);
  if (IParameter* title = room_->getRoomTitleParam()) title->setValue(Variant(name), true);
  // A new name is a change of the room: the next autosave writes it.
  room_->setLastLayoutTicks(SystemClock::now());
  room_->updateRoomState();
  return true;
}
