// The component a speaker item of the room canvas binds to: a live speaker
// resolves to its network item and shows its selection as "hilite"; an
// absent one resolves to the stand-by component whose close button takes
// the position out of the venue, unless no room holds it.

#include "rooms/model/speakerpositioncomponent.h"

#include <gtest/gtest.h>

#include "core/values/variant.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "speakers/network/speakernetworkitem.h"
#include "tests/rooms/livespeakers.h"
#include "tests/rooms/roomstesting.h"

namespace {
bool notFound(SpeakerPositionComponent& c) {
  Variant v;
  EXPECT_TRUE(c.getProperty(v, CString("speakerNotFound")));
  return v.asInt() != 0;
}
std::string hilite(SpeakerPositionComponent& c) {
  String s;
  c.getParams().lookup("hilite")->toString(s);
  return toUtf8(s);
}
}  // namespace

TEST(SpeakerPositionComponent, LiveSpeaker) {
  RoomsFixture fixture;
  LiveSpeakers live;
  SpeakerNetworkItem* item = live.add("A");
  auto position = LiveSpeakers::place(item);
  auto component = makeObject<SpeakerPositionComponent>(position.get());
  EXPECT_FALSE(notFound(*component));
  EXPECT_EQ(component->findChild(String("Speaker")), item);
  EXPECT_EQ(hilite(*component), "normal");
  item->setSelected(true, false);
  EXPECT_EQ(hilite(*component), "hilite");
  item->setSelected(false, false);
  EXPECT_EQ(hilite(*component), "normal");
}

TEST(SpeakerPositionComponent, AbsentSpeakerCloseButton) {
  RoomsFixture fixture;
  auto room = makeObject<SpeakerRoom>();
  room->resetGroups();
  auto* tops = static_cast<SpeakerGroup*>(room->getGroups().at(0));
  auto position = makeObject<SpeakerPosition>();
  position->setSpeakerID(String("gone"));
  ASSERT_TRUE(tops->addPosition(position.get()));

  auto component = makeObject<SpeakerPositionComponent>(position.get());
  EXPECT_TRUE(notFound(*component));
  ObjectNode* standBy = component->findChild(String("Speaker"));
  ASSERT_EQ(standBy, component->getStandBy());
  IParameter* close = component->getStandBy()->getParams().lookup(SpeakerNetworkItem::kRemoveFromRoomParam);
  ASSERT_NE(close, nullptr);

  // No room of the current venue holds it yet: nothing happens.
  close->setValue(Variant(1), true);
  deliverPosted();
  EXPECT_EQ(tops->getPositions().count(), 1);

  fixture.venue.rooms.emplace_back(room.get());
  close->setValue(Variant(0), true);
  deliverPosted();
  EXPECT_EQ(tops->getPositions().count(), 0);
  EXPECT_EQ(room->countPositions(), 0);
}
