// The room without live speakers: a new room, its groups, its state while
// positions come and go, the network browser and the lock, the edit-mode
// label and the room level of the venue file.

#include "rooms/model/speakerroom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "rooms/inspectors/speakerinspector.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "tests/rooms/roomstesting.h"

namespace {

int64_t valueOf(const Component& c, const char* name) {
  Variant v;
  c.getParams().lookup(name)->getValue(v);
  return v.asInt64();
}

std::string textOf(const Component& c, const char* name) {
  String s;
  c.getParams().lookup(name)->toString(s);
  return toUtf8(s);
}

bool enabled(const Component& c, const char* name) { return c.getParams().lookup(name)->isEnabled(); }

void set(Component& c, const char* name, int value) { c.getParams().lookup(name)->setValue(Variant(value), true); }

bool property(SpeakerRoom& room, const char* name) {
  Variant v;
  EXPECT_TRUE(room.getProperty(v, CString(name)));
  return v.asInt() != 0;
}

}  // namespace

TEST(SpeakerRoom, NewRoomAndItsGroups) {
  RoomsFixture fixture;
  auto room = makeObject<SpeakerRoom>();
  EXPECT_EQ(room->getGroups().count(), 0);
  EXPECT_EQ(textOf(*room, SpeakerRoom::kRoomTitleParam), SpeakerRoom::kNewGroupTitle);
  EXPECT_FALSE(room->getRoomID().isEmpty());
  EXPECT_EQ(room->getRoomID().charAt(0), u'{');
  EXPECT_NE(room->getGroupSettings(), nullptr);
  EXPECT_EQ(room->countChildren(), 1);
  // The group settings took the room's title as nickname.
  deliverPosted();
  EXPECT_EQ(textOf(*room->getGroupSettings(), "nickname"), SpeakerRoom::kNewGroupTitle);

  room->resetGroups();
  ASSERT_EQ(room->getGroups().count(), 1);
  auto* tops = static_cast<SpeakerGroup*>(room->getGroups().at(0));
  EXPECT_EQ(tops->getType(), kTopsGroup);
  EXPECT_EQ(toUtf8(tops->getTitle()), "Tops");
  EXPECT_EQ(tops->getRoom(), room.get());
  EXPECT_EQ(textOf(*room, "roomLabel"), "Monitor Mode");

  // Empty: "roomempty" and "muteAll" disabled; the first position enables
  // it, the last one leaving sets it to 0 and disables it again.
  EXPECT_TRUE(property(*room, "roomempty"));
  EXPECT_FALSE(enabled(*room, "muteAll"));
  auto p = makeObject<SpeakerPosition>();
  p->setSpeakerID(String("S"));
  ASSERT_TRUE(tops->addPosition(p.get()));
  room->updateRoomState();
  EXPECT_FALSE(property(*room, "roomempty"));
  EXPECT_TRUE(enabled(*room, "muteAll"));
  room->getParams().lookup("muteAll")->setValue(Variant(1), false);
  ASSERT_TRUE(tops->removePosition(p.get()));
  room->updateRoomState();
  EXPECT_TRUE(property(*room, "roomempty"));
  EXPECT_EQ(valueOf(*room, "muteAll"), 0);
  EXPECT_FALSE(enabled(*room, "muteAll"));
}

TEST(SpeakerRoom, NetworkBrowserUnlocksAndRestoresTheLock) {
  RoomsFixture fixture;
  auto room = makeObject<SpeakerRoom>();
  set(*room, "viewNetwork", 0);
  EXPECT_FALSE(FormWindows::instance().isOpen(SpeakerRoom::kNetworkBrowserForm));
  set(*room, "locked", 1);
  EXPECT_TRUE(room->isLocked());

  set(*room, "viewNetwork", 1);
  EXPECT_TRUE(FormWindows::instance().isOpen(SpeakerRoom::kNetworkBrowserForm));
  EXPECT_FALSE(room->isLocked());
  EXPECT_FALSE(enabled(*room, "locked"));

  set(*room, "viewNetwork", 0);
  EXPECT_FALSE(FormWindows::instance().isOpen(SpeakerRoom::kNetworkBrowserForm));
  EXPECT_TRUE(room->isLocked());
  EXPECT_TRUE(enabled(*room, "locked"));

  // Activating a room whose "viewNetwork" is on opens the browser.
  room->getParams().lookup("viewNetwork")->setValue(Variant(1), false);
  room->setActive(true);
  EXPECT_TRUE(room->isActive());
  EXPECT_TRUE(FormWindows::instance().isOpen(SpeakerRoom::kNetworkBrowserForm));
}

TEST(SpeakerRoom, LabelFollowsTheInspectors) {
  RoomsFixture fixture;
  SpeakerInspector* inspector = SpeakerInspector::instance();  // start-up makes it before any room
  auto room = makeObject<SpeakerRoom>();
  room->updateRoomLabel();
  EXPECT_EQ(textOf(*room, "roomLabel"), "Monitor Mode");

  IParameter* show = inspector->findParameterByTag(104);
  ASSERT_NE(show, nullptr);
  show->setValue(Variant(1), false);
  room->updateRoomLabel();
  EXPECT_EQ(textOf(*room, "roomLabel"), "Speaker Edit");

  set(*room, SpeakerRoom::kViewGroupInspectorParam, 1);
  EXPECT_TRUE(FormWindows::instance().isOpen(SpeakerRoom::kGroupInspectorForm));
  EXPECT_EQ(textOf(*room, "roomLabel"), "Group Edit");

  // "closeInspector" closes both, whatever its value.
  set(*room, "closeInspector", 1);
  EXPECT_FALSE(FormWindows::instance().isOpen(SpeakerRoom::kGroupInspectorForm));
  Variant v;
  EXPECT_EQ(show->getValue(v).asInt(), 0);
  EXPECT_EQ(textOf(*room, "roomLabel"), "Monitor Mode");
}

TEST(SpeakerRoom, ArchiveKeysTitleAndLoad) {
  RoomsFixture fixture;
  auto room = makeObject<SpeakerRoom>();
  room->resetGroups();
  room->setName(String("Hall"));
  room->getParams().lookup("comments")->fromString(String("front"), false);

  Attributes list;
  Storage storage(list);
  ASSERT_TRUE(room->save(storage));
  std::vector<std::string> keys = keysOf(list);
  // Identity keys come between the children and "roomID" when present.
  const std::vector<std::string> expected = {"roomTitle", "locked", "comments", "GroupSettings",
                                             "name",      "roomID", "title",    "groups"};
  EXPECT_EQ(keys, expected);
  String title;
  ASSERT_TRUE(list.getString("title", title));
  EXPECT_EQ(toUtf8(title), "Hall");  // the name stands in for an empty title

  // Loading restores the stored values and the groups; missing keys give
  // empty texts and no groups.
  auto again = makeObject<SpeakerRoom>();
  bool configured = false;
  struct Listener : Object {
    bool* flag;
    explicit Listener(bool* f) : flag(f) {}
    void notify(ISubject*, IMessage& m) override {
      if (messageHasId(m, SpeakerRoom::kRoomConfigured)) *flag = true;
    }
  };
  auto listener = makeObject<Listener>(&configured);
  addObserverOf(again->asSubject(), listener->asObserver());
  Storage in(list);
  ASSERT_TRUE(again->load(in));
  removeObserverOf(again->asSubject(), listener->asObserver());
  EXPECT_TRUE(configured);
  EXPECT_EQ(toUtf8(again->getRoomID()), toUtf8(room->getRoomID()));
  EXPECT_EQ(toUtf8(again->getTitle()), "Hall");
  EXPECT_EQ(textOf(*again, "comments"), "front");
  ASSERT_EQ(again->getGroups().count(), 1);
  EXPECT_EQ(static_cast<SpeakerGroup*>(again->getGroups().at(0))->getRoom(), again.get());

  Attributes empty;
  Storage none(empty);
  ASSERT_TRUE(again->load(none));
  EXPECT_TRUE(again->getRoomID().isEmpty());
  EXPECT_TRUE(again->getTitle().isEmpty());
  EXPECT_EQ(again->getGroups().count(), 0);
  EXPECT_EQ(textOf(*again, "comments"), "front");  // a missing value keeps the current one
}
