#pragma once

#include <cstdint>
#include <vector>

#include "core/object/objectreference.h"
#include "core/text/string.h"

class Object;
class SpeakerComponent;
class SpeakerNetworkItem;
class SpeakerPosition;
class SpeakerRoom;

/// The rooms of the current venue, as the rooms, groups and positions reach
/// them: the venue the user works in installs itself as the one source (the
/// venue manager does so for its current venue); without a source the venue
/// has no rooms, so no room holds a speaker.
///
/// The source is lent (installed for the process until withdrawn); the
/// look-ups answer lent rooms. GUI thread only.
class VenueRooms {
 public:
  /// The installed source (lent), or null.
  static VenueRooms* current();
  /// Installs rooms (lent; null withdraws the current source).
  static void install(VenueRooms* rooms);
  /// Withdraws rooms when it is the installed source.
  static void withdraw(VenueRooms* rooms);

  /// The entries of the venue's room list in order.
  virtual int32_t countRooms() const = 0;
  /// The entry at index (lent): a SpeakerRoom, or anything else, which ends
  /// the rooms the look-ups below search. Null outside the list.
  virtual Object* getRoomAt(int32_t index) const = 0;
  /// The active room (lent), or null.
  virtual SpeakerRoom* getActiveRoom() const = 0;

  /// The rooms of the current venue in order, up to the first entry that is
  /// not a SpeakerRoom, each retained for the caller's walk. Empty without a
  /// source.
  static std::vector<ObjectReference<SpeakerRoom>> currentRooms();
  /// The active room of the current venue (lent), or null.
  static SpeakerRoom* activeRoom();
  /// The first room that places the speaker with this id (lent), or null.
  static SpeakerRoom* findRoomForSpeakerId(const String& speakerID);
  /// The first room that places item's speaker (lent), or null.
  static SpeakerRoom* findRoomForItem(SpeakerNetworkItem* item);
  /// The first room that places the speaker whose component this is (lent),
  /// or null (also for a speaker no network item owns).
  static SpeakerRoom* findRoomForSpeaker(SpeakerComponent* speaker);
  /// The first room one of whose groups yields position (lent), or null.
  static SpeakerRoom* findRoomForPosition(const SpeakerPosition* position);

 protected:
  ~VenueRooms() = default;
};
