/*
 * Turns what the speakers ask into calls on the rooms and keeps no state of its own. Room requests
 * look up their room anew through VenueRooms, either the one that holds the speaker or the active
 * one, and change no room when there is none.
 */
#include "rooms/model/venuespeakerservices.h"

#include <cstdio>

#include "rooms/model/speakerroom.h"
#include "rooms/model/speakerroomeditor.h"
#include "rooms/model/venuerooms.h"
#include "rooms/model/venueservices.h"
#include "speakers/network/speakernetworkmanager.h"

VenueSpeakerServices& VenueSpeakerServices::instance() {
  // Built on the first call and kept until the process ends, so callers may hold on to the
  // reference.
  static VenueSpeakerServices services;
  return services;
}

bool VenueSpeakerServices::holdsSpeaker(SpeakerComponent* speaker) {
  return VenueRooms::findRoomForSpeaker(speaker) != nullptr;
}

void VenueSpeakerServices::detachSpeaker(SpeakerNetworkItem* item) {
  if (SpeakerRoom* room = VenueRooms::findRoomForItem(item)) room->detachSpeaker(item);
}

void VenueSpeakerServices::removeSpeakerFromRooms(const String& speakerId) {
  if (!VenueRooms::findRoomForSpeakerId(speakerId)) return;
  // Every position of the speaker goes, one removal at a time.
  SpeakerRoomEditor editor(static_cast<SpeakerRoom*>(nullptr));
  // The empty body is intended: the condition itself does the removal, and its first false result
  // ends the loop.
  while (editor.removeSpeakerFromVenue(speakerId)) {
  }
}

void VenueSpeakerServices::soloChanged(SpeakerComponent* speaker, bool on, double value) {
  SpeakerRoom* room = VenueRooms::activeRoom();
  if (!room) return;
  SpeakerNetworkManager* list = SpeakerNetworkManager::peekInstance();
  // Only the active room reacts, and only when it contains the speaker; without a manager it is
  // asked about a null item.
  if (room->containsSpeaker(list ? list->findItemForSpeaker(speaker) : nullptr)) {
    if (on)
      room->soloSpeaker(speaker);
    else
      room->clearSolo(true);
  }
  std::printf("solo val: %.2f\n", value);
}

void VenueSpeakerServices::inputUnmutedByUser() {
  SpeakerRoom* room = VenueRooms::activeRoom();
  if (!room) return;
  room->clearSolo(false);
  room->resetMuteAll();
}

bool VenueSpeakerServices::canDragSpeakers() {
  SpeakerRoom* room = VenueRooms::activeRoom();
  // Without an active room the answer is false, the same as for a locked one.
  return room && !room->isLocked();
}

void VenueSpeakerServices::showSpeakerProperties(SpeakerNetworkItem* item) {
  if (VenueServices* services = VenueServices::get()) services->showSpeakerProperties(item);
}
