/*
 * Finds the room that holds a speaker or a position by walking the rooms of one installed source,
 * kept in a plain file-level pointer. The look-ups by item and by component both end in the search
 * by speaker id, and each search walks a fresh list from currentRooms, which is empty without a
 * source.
 */
#include "rooms/model/venuerooms.h"

#include "rooms/model/speakerroom.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

namespace {
VenueRooms* installed = nullptr;
}  // namespace

VenueRooms* VenueRooms::current() { return installed; }

void VenueRooms::install(VenueRooms* rooms) { installed = rooms; }

void VenueRooms::withdraw(VenueRooms* rooms) {
  // The comparison keeps a source that withdraws late from removing the one installed after it.
  if (installed == rooms) installed = nullptr;
}

std::vector<ObjectReference<SpeakerRoom>> VenueRooms::currentRooms() {
  std::vector<ObjectReference<SpeakerRoom>> rooms;
  if (!installed) return rooms;
  for (int32_t i = 0, n = installed->countRooms(); i < n; ++i) {
    Object* entry = installed->getRoomAt(i);
    // Stops instead of skipping: for the entries room, other, room only the first is returned. The
    // check also makes the static_cast below valid.
    if (!entry || !entry->canCast(&SpeakerRoom::kClassInfo)) break;
    rooms.emplace_back(static_cast<SpeakerRoom*>(entry));
  }
  return rooms;
}

SpeakerRoom* VenueRooms::activeRoom() { return installed ? installed->getActiveRoom() : nullptr; }

SpeakerRoom* VenueRooms::findRoomForSpeakerId(const String& speakerID) {
  // The references last only for the walk; the returned pointer is lent and relies on the venue
  // still owning the room.
  for (const ObjectReference<SpeakerRoom>& room : currentRooms())
    if (room->findPosition(speakerID)) return room.get();
  return nullptr;
}

SpeakerRoom* VenueRooms::findRoomForItem(SpeakerNetworkItem* item) {
  return item ? findRoomForSpeakerId(item->getSpeakerId()) : nullptr;
}

SpeakerRoom* VenueRooms::findRoomForSpeaker(SpeakerComponent* speaker) {
  SpeakerNetworkManager* manager = SpeakerNetworkManager::peekInstance();
  SpeakerNetworkItem* item = manager && speaker ? manager->findItemForSpeaker(speaker) : nullptr;
  return findRoomForItem(item);
}

SpeakerRoom* VenueRooms::findRoomForPosition(const SpeakerPosition* position) {
  for (const ObjectReference<SpeakerRoom>& room : currentRooms())
    if (room->containsPosition(position)) return room.get();
  return nullptr;
}
