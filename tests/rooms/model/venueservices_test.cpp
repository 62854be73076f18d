// What the venues and rooms ask of the layers above them goes through the
// installed services, and nothing of the model makes a process-wide part
// that start-up makes.

#include "rooms/model/venueservices.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/components/component.h"
#include "params/parameters/iparameter.h"
#include "rooms/files/venuemanager.h"
#include "rooms/inspectors/groupinspector.h"
#include "rooms/inspectors/speakerinspector.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "rooms/model/venuespeakerservices.h"
#include "tests/rooms/roomstesting.h"

namespace {

/// Records what the model asks; installed while it lives, the services
/// that were installed before come back after.
class RecordingServices final : public VenueServices {
 public:
  RecordingServices() : before_(VenueServices::get()) {
    inspector->getParams().addParam("showSpeakerProps", SpeakerInspector::kShowSpeakerProps);
    VenueServices::install(this);
  }
  /// The stand-in inspector goes as the real one does: saying so, which
  /// rooms still alive (posted messages keep them) hear.
  ~RecordingServices() {
    VenueServices::install(before_);
    if (!inspector) return;
    Message destroyed{CString(Signals::kDestroyed)};
    inspector->signal(destroyed);
  }

  void venueChanged() override { calls.push_back("changed"); }
  void showVenuePage(bool on) override { calls.push_back(on ? "venue page" : "start page"); }
  void roomActivated(SpeakerRoom* room) override {
    calls.push_back("activated");
    activated = room;
  }
  Component* getSpeakerInspector() override { return inspector.get(); }
  void showSpeakerProperties(SpeakerNetworkItem*) override { calls.push_back("properties"); }

  /// The calls since the last take, in order.
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  ObjectReference<Component> inspector = makeObject<Component>(String("Inspector"), String());
  std::vector<std::string> calls;
  SpeakerRoom* activated = nullptr;

 private:
  VenueServices* before_;
};

std::string labelOf(const SpeakerRoom& room) {
  String s;
  room.getParams().lookup("roomLabel")->toString(s);
  return toUtf8(s);
}

bool fileCommand(Venue& venue, const char* name) {
  CommandMsg c;
  c.category = CString("File");
  c.name = CString(name);
  return venue.interpretCommand(c);
}

}  // namespace

TEST(VenueServices, TheVenueAndItsRoomsAnnounceWhatTheLayersAboveDo) {
  RoomsFixture fixture;
  RecordingServices services;
  auto venue = makeObject<Venue>();
  (void)venue->initialize(nullptr);
  services.take();

  SpeakerRoom* room = venue->newRoom(true);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(services.take(), (std::vector<std::string>{"changed", "activated"}));
  EXPECT_EQ(services.activated, room);

  // A layout stamp is a change; clearing it (after a load) is none.
  room->setLastLayoutTicks(5);
  room->setLastLayoutTicks(0);
  EXPECT_EQ(services.take(), (std::vector<std::string>{"changed"}));

  EXPECT_TRUE(fileCommand(*venue, "Mono"));
  EXPECT_EQ(services.take().back(), "venue page");
  venue->closeAllRooms();
  services.take();
  EXPECT_TRUE(fileCommand(*venue, "Close"));
  EXPECT_EQ(services.take(), (std::vector<std::string>{"start page"}));

  VenueSpeakerServices::instance().showSpeakerProperties(nullptr);
  EXPECT_EQ(services.take(), (std::vector<std::string>{"properties"}));
  (void)venue->terminate();
}

TEST(VenueServices, ARoomFollowsTheSpeakerInspectorTheServicesGive) {
  RoomsFixture fixture;
  RecordingServices services;
  auto room = makeObject<SpeakerRoom>();
  IParameter* show = services.inspector->findParameterByTag(SpeakerInspector::kShowSpeakerProps);
  ASSERT_NE(show, nullptr);
  show->setValue(Variant(1), false);
  room->updateRoomLabel();
  EXPECT_EQ(labelOf(*room), "Speaker Edit");

  // The room closes the editor of that inspector.
  room->closeInspectors();
  Variant value;
  EXPECT_EQ(show->getValue(value).asInt(), 0);

  // An inspector that says it goes is no longer read.
  show->setValue(Variant(1), false);
  Message destroyed{CString(Signals::kDestroyed)};
  services.inspector->signal(destroyed);
  services.inspector = nullptr;
  room->updateRoomLabel();
  EXPECT_EQ(labelOf(*room), "Monitor Mode");
}

// Start-up makes the inspectors and the venue manager; a venue, its rooms
// and what the speakers ask of them use the ones there are and never make
// one as a side effect. (Each test runs in a process of its own: none of
// them exists at its start.)
TEST(VenueServices, NothingOfTheModelMakesWhatStartUpMakes) {
  RoomsFixture fixture;
  ASSERT_EQ(SpeakerInspector::peekInstance(), nullptr);
  ASSERT_EQ(GroupInspector::peekInstance(), nullptr);
  ASSERT_EQ(VenueManager::peekInstance(), nullptr);

  auto venue = makeObject<Venue>();
  (void)venue->initialize(nullptr);
  SpeakerRoom* room = venue->newRoom(true);
  ASSERT_NE(room, nullptr);
  room->setLastLayoutTicks(5);
  room->closeInspectors();
  room->updateRoomLabel();
  EXPECT_TRUE(fileCommand(*venue, "Mono"));
  VenueSpeakerServices::instance().showSpeakerProperties(nullptr);
  (void)venue->terminate();
  venue = nullptr;

  EXPECT_EQ(SpeakerInspector::peekInstance(), nullptr);
  EXPECT_EQ(GroupInspector::peekInstance(), nullptr);
  EXPECT_EQ(VenueManager::peekInstance(), nullptr);
}

// With the inspectors start-up made, the library's services hand them on.
TEST(VenueServices, TheInstalledServicesReachTheInspectorsStartUpMade) {
  RoomsFixture fixture;
  SpeakerInspector* speakerInspector = SpeakerInspector::instance();
  GroupInspector* groupInspector = GroupInspector::instance();
  auto venue = makeObject<Venue>();
  SpeakerRoom* room = venue->newRoom(true);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(groupInspector->getInspectedRoom(), room);

  VenueSpeakerServices::instance().showSpeakerProperties(nullptr);
  Variant shown;
  EXPECT_EQ(speakerInspector->findParameterByTag(SpeakerInspector::kShowSpeakerProps)->getValue(shown).asInt(), 1);
  room->updateRoomLabel();
  EXPECT_EQ(labelOf(*room), "Speaker Edit");
  room->closeInspectors();
  EXPECT_EQ(speakerInspector->findParameterByTag(SpeakerInspector::kShowSpeakerProps)->getValue(shown).asInt(), 0);
  groupInspector->setInspectedRoom(nullptr);
}
