// The room with live speakers (speaker items without devices): Mute All and
// solo act once per speaker, also with a Master group; the speakers muted
// before Mute All are known by id, so one that comes back as a new tree is
// still restored muted; positions apply, keep and save the speakers'
// settings.

#include <gtest/gtest.h>

#include <string>

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "speakers/components/speakerroomservices.h"
#include "tests/rooms/livespeakers.h"
#include "tests/rooms/roomstesting.h"

namespace {

struct RoomWithSpeakers {
  LiveSpeakers live;  // outlives the rooms, which hold its speakers
  RoomsFixture fixture;
  ObjectReference<SpeakerRoom> room = makeObject<SpeakerRoom>();
  SpeakerGroup* tops = nullptr;
  SpeakerNetworkItem* a = nullptr;
  SpeakerNetworkItem* b = nullptr;
  ObjectReference<SpeakerPosition> pa, pb;

  explicit RoomWithSpeakers(bool withMaster) {
    if (withMaster) (void)room->addGroup(makeObject<SpeakerGroup>(kMasterGroup).get());
    auto group = makeObject<SpeakerGroup>(kTopsGroup);
    (void)room->addGroup(group.get());
    tops = group.get();
    a = live.add("A");
    b = live.add("B");
    pa = LiveSpeakers::place(a);
    pb = LiveSpeakers::place(b);
    (void)tops->addPosition(pa.get());
    (void)tops->addPosition(pb.get());
    room->updateRoomState();
    fixture.venue.rooms.emplace_back(room.get());
  }
};

int64_t soloOf(SpeakerNetworkItem* item) {
  return valueOf(item->getSpeakerComponent()->findParameter(CString("solo")));
}

/// The parameter of the room tests: whether the room has a master group.
std::string masterName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "WithMaster" : "WithoutMaster";
}

}  // namespace

class RoomMuteAll : public ::testing::TestWithParam<bool> {};

TEST_P(RoomMuteAll, RestoresTheSpeakersMutedBefore) {
  RoomWithSpeakers r(GetParam());
  ASSERT_NE(muteOf(r.a), nullptr);
  EXPECT_EQ(r.room->collectSpeakers().size(), 2u);
  muteOf(r.a)->setValue(Variant(1), true);

  r.room->getParams().lookup("muteAll")->setValue(Variant(1), true);
  EXPECT_EQ(valueOf(muteOf(r.a)), 1);
  EXPECT_EQ(valueOf(muteOf(r.b)), 1);

  r.room->getParams().lookup("muteAll")->setValue(Variant(0), true);
  EXPECT_EQ(valueOf(muteOf(r.a)), 1);
  EXPECT_EQ(valueOf(muteOf(r.b)), 0);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMaster, RoomMuteAll, ::testing::Bool(), masterName);

TEST(RoomMuteAll, KnowsASpeakerThatCameBackByItsId) {
  RoomWithSpeakers r(false);
  muteOf(r.a)->setValue(Variant(1), true);
  r.room->setMuteAll(true);

  // A goes away and comes back: a new item, a new tree, still muted.
  r.pa->setSpeaker(nullptr, false);
  SpeakerNetworkItem* back = r.live.add("A");
  muteOf(back)->setValue(Variant(1), false);
  r.pa->setSpeaker(back, false);

  r.room->setMuteAll(false);
  EXPECT_EQ(valueOf(muteOf(back)), 1);
  EXPECT_EQ(valueOf(muteOf(r.b)), 0);

  // A speaker that joins during Mute All is muted (or remembered as muted).
  r.room->setMuteAll(true);
  SpeakerNetworkItem* c = r.live.add("C");
  auto pc = LiveSpeakers::place(c);
  ASSERT_TRUE(r.tops->addPosition(pc.get()));
  r.room->getParams().lookup("muteAll")->setValue(Variant(1), false);
  r.room->attachSpeaker(pc.get());
  EXPECT_EQ(valueOf(muteOf(c)), 1);
}

class RoomSolo : public ::testing::TestWithParam<bool> {};

TEST_P(RoomSolo, SoloAndClearSolo) {
  RoomWithSpeakers r(GetParam());
  r.room->getParams().lookup("muteAll")->setValue(Variant(1), false);
  muteOf(r.a)->setValue(Variant(1), true);

  // Without a soloed speaker, clearSolo changes nothing.
  r.room->clearSolo(false);
  EXPECT_EQ(valueOf(muteOf(r.a)), 1);

  r.room->soloSpeaker(r.a->getSpeakerComponent());
  EXPECT_EQ(valueOf(muteOf(r.a)), 0);
  EXPECT_EQ(valueOf(muteOf(r.b)), 1);
  EXPECT_EQ(soloOf(r.a), 1);
  EXPECT_EQ(soloOf(r.b), 0);
  EXPECT_EQ(valueOf(r.room->getParams().lookup("muteAll")), 0);

  r.room->clearSolo(false);
  EXPECT_EQ(valueOf(muteOf(r.a)), 0);
  EXPECT_EQ(valueOf(muteOf(r.b)), 0);
  EXPECT_EQ(soloOf(r.a), 0);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMaster, RoomSolo, ::testing::Bool(), masterName);

TEST(SpeakerPosition, AppliesKeepsAndSavesTheSpeakersSettings) {
  LiveSpeakers live;  // outlives the rooms, which hold its speakers
  RoomsFixture fixture;
  SpeakerNetworkItem* item = live.add("A");
  SpeakerComponent* speaker = item->getSpeakerComponent();
  IParameter* volume = paramAt(speaker, "line/ch1/volume");
  ASSERT_NE(volume, nullptr);
  volume->setValue(Variant(-20.0), true);

  // No stored settings: attaching with apply leaves the speaker as it is
  // (an empty snapshot would reset it), and enables its "solo".
  auto fresh = makeObject<SpeakerPosition>();
  fresh->setSpeaker(item, true);
  EXPECT_DOUBLE_EQ(numberAt(speaker, "line/ch1/volume"), -20.0);
  EXPECT_EQ(toUtf8(fresh->getSpeakerID()), "A");
  EXPECT_TRUE(speaker->findParameter(CString("solo"))->isEnabled());

  // Saving while online stores the speaker's current settings.
  volume->setValue(Variant(-30.0), true);
  Attributes list;
  Storage storage(list);
  ASSERT_TRUE(fresh->save(storage));
  Attributes* stored = list.getAttributes(CString("speaker"));
  ASSERT_NE(stored, nullptr);
  Attributes* line = stored->getAttributes(CString("line"));
  ASSERT_NE(line, nullptr);

  // Leaving keeps the current state as the stored settings; a later attach
  // with apply gives it back.
  fresh->setSpeaker(nullptr, false);
  EXPECT_EQ(fresh->getSpeaker(), nullptr);
  EXPECT_FALSE(fresh->getStoredSettings().isEmpty());
  volume->setValue(Variant(-5.0), true);
  fresh->setSpeaker(item, true);
  EXPECT_DOUBLE_EQ(numberAt(speaker, "line/ch1/volume"), -30.0);
}

TEST(SpeakerPosition, ASpeakerThatGoesBeforeItsStateGetsNothingAndTheStoredSettingsStay) {
  LiveSpeakers live;
  RoomsFixture fixture;
  SpeakerNetworkItem* item = live.add("A", "KR7", false);
  SpeakerComponent* speaker = item->getSpeakerComponent();
  auto position = makeObject<SpeakerPosition>();
  position->getStoredSettings().setInt("contour", 2);
  position->setSpeaker(item, true);

  // Saved while the state is on its way: the stored settings, not the
  // model's values the tree holds.
  Attributes list;
  Storage storage(list);
  ASSERT_TRUE(position->save(storage));
  ASSERT_NE(list.getAttributes(CString("speaker")), nullptr);
  EXPECT_EQ(list.getAttributes(CString("speaker"))->getInt64("contour"), 2);

  // It leaves before its state: the stored settings stay as they were.
  position->setSpeaker(nullptr, false);
  EXPECT_EQ(position->getStoredSettings().getInt64("contour"), 2);
  // Another position takes it and goes while waiting.
  {
    auto gone = makeObject<SpeakerPosition>();
    gone->getStoredSettings().setInt("contour", 1);
    gone->setSpeaker(item, true);
  }

  // The state arrives: neither position's settings reach the speaker.
  live.network.clearSent();
  LiveSpeakers::applyState(item, LiveSpeakers::contourState(0.0).get());
  EXPECT_DOUBLE_EQ(numberAt(speaker, "contour"), 0.0);
  EXPECT_TRUE(live.sentPositions("contour").empty());
}

TEST(VenueSpeakerServices, AnswerFromTheCurrentVenue) {
  RoomWithSpeakers r(false);
  SpeakerRoomServices* services = SpeakerRoomServices::get();
  ASSERT_NE(services, nullptr);

  // A speaker the list does not show is none of the room's to solo; solo
  // goes through the active room that holds the speaker's listed item.
  services->soloChanged(r.a->getSpeakerComponent(), true, 1.0);
  EXPECT_EQ(valueOf(muteOf(r.b)), 0);
  OnTheNetwork listed({r.a, r.b});
  services->soloChanged(r.a->getSpeakerComponent(), true, 1.0);
  EXPECT_EQ(valueOf(muteOf(r.b)), 1);
  services->soloChanged(r.a->getSpeakerComponent(), false, 0.0);
  EXPECT_EQ(valueOf(muteOf(r.b)), 0);

  EXPECT_TRUE(services->canDragSpeakers());
  r.room->getParams().lookup("locked")->setValue(Variant(1), false);
  EXPECT_FALSE(services->canDragSpeakers());

  // A speaker that goes away is detached: no solo, no pending join.
  services->detachSpeaker(r.a);
  EXPECT_FALSE(r.a->getSpeakerComponent()->findParameter(CString("solo"))->isEnabled());

  // "removeFromRoom" of a speaker takes every one of its positions out.
  auto twice = LiveSpeakers::place(r.b);
  ASSERT_TRUE(r.tops->addPosition(twice.get()));
  services->removeSpeakerFromRooms(String("B"));
  EXPECT_EQ(r.room->findPosition(String("B")), nullptr);
  EXPECT_NE(r.room->findPosition(String("A")), nullptr);
  services->removeSpeakerFromRooms(String("nobody"));
  EXPECT_EQ(r.room->countPositions(), 1);
}

TEST(VenueSpeakerServices, AUsersUnmuteEndsTheRoomsSoloAndMuteAll) {
  RoomWithSpeakers r(false);
  SpeakerRoomServices* services = SpeakerRoomServices::get();
  ASSERT_NE(services, nullptr);

  r.room->soloSpeaker(r.a->getSpeakerComponent());
  ASSERT_EQ(valueOf(muteOf(r.b)), 1);
  services->inputUnmutedByUser();
  EXPECT_EQ(valueOf(muteOf(r.b)), 0);
  EXPECT_EQ(soloOf(r.a), 0);

  // Mute All goes off without unmuting the speakers it muted.
  r.room->getParams().lookup("muteAll")->setValue(Variant(1), false);
  muteOf(r.b)->setValue(Variant(1), true);
  services->inputUnmutedByUser();
  EXPECT_EQ(valueOf(r.room->getParams().lookup("muteAll")), 0);
  EXPECT_EQ(valueOf(muteOf(r.b)), 1);
}
