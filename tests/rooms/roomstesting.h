#pragma once
// What the room tests share: a current venue of their own (a list of rooms
// and an active room, installed for one test), the text of a String, the
// keys of an attribute list, and a clean slate of dialog answers and windows.

#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "platform/gui/alert.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/formwindows.h"
#include "platform/system/kernel/signalhandler.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venuerooms.h"
#include "tests/support/pumpuntilquiet.h"

/// Delivers the posted messages (a parameter's "changed" reaches its
/// observers this way), also those posted while delivering.
inline void deliverPosted() { pumpUntilQuiet(SignalHandler::instance()); }

/// The names of a's attributes in their order.
inline std::vector<std::string> keysOf(const Attributes& a) {
  std::vector<std::string> keys;
  for (int32_t i = 0; i < a.countAttributes(); ++i) {
    CString name;
    (void)a.getAttributeName(name, i);
    keys.emplace_back(name.str());
  }
  return keys;
}

/// Installs rooms (lent) as the current venue while it lives and withdraws
/// them when it goes, also when a failed assertion ends the test early.
class InstalledRooms {
 public:
  explicit InstalledRooms(VenueRooms* rooms) : rooms_(rooms) { VenueRooms::install(rooms); }
  ~InstalledRooms() { VenueRooms::withdraw(rooms_); }
  InstalledRooms(const InstalledRooms&) = delete;
  InstalledRooms& operator=(const InstalledRooms&) = delete;

 private:
  VenueRooms* rooms_;
};

/// A venue of plain room entries; rooms[activeIndex] is active (none when
/// out of range).
class TestVenue final : public VenueRooms {
 public:
  int32_t countRooms() const override { return static_cast<int32_t>(rooms.size()); }
  Object* getRoomAt(int32_t index) const override {
    return index >= 0 && index < countRooms() ? rooms[static_cast<size_t>(index)].get() : nullptr;
  }
  SpeakerRoom* getActiveRoom() const override {
    return activeIndex >= 0 && activeIndex < countRooms() ? rooms[static_cast<size_t>(activeIndex)].get() : nullptr;
  }
  std::vector<ObjectReference<SpeakerRoom>> rooms;
  int32_t activeIndex = 0;
};

/// The test's venue is the current one while the fixture lives; answers
/// and windows start empty.
struct RoomsFixture {
  RoomsFixture() {
    AnswerScript::instance().clear();
    Alert::clearAnswers();
    FormWindows::instance().closeAll();
    VenueRooms::install(&venue);
  }
  /// Runs before the test's live speakers go: what is still posted (and
  /// keeps its subjects alive) is delivered while they are there.
  ~RoomsFixture() {
    VenueRooms::withdraw(&venue);
    venue.rooms.clear();
    deliverPosted();
    Alert::clearAnswers();
  }
  RoomsFixture(const RoomsFixture&) = delete;
  RoomsFixture& operator=(const RoomsFixture&) = delete;
  TestVenue venue;
};
