// Groups and positions without live speakers: type titles and the clamped
// type of a loaded group, the venue file's key order, the Master group's
// iteration over the room's other groups (its own stored positions carried
// through load and save, never counted), replacing positions slot by slot,
// and the editor's operations.

#include "rooms/model/speakergroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/containers/iterator.h"
#include "core/storage/storage.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/speakerroomeditor.h"
#include "tests/rooms/roomstesting.h"

namespace {

ObjectReference<Attributes> saved(const Object& object) {
  auto list = makeObject<Attributes>();
  Storage storage(*list);
  EXPECT_TRUE(object.save(storage));
  return list;
}

template <class T>
ObjectReference<T> loaded(Attributes& list) {
  auto object = makeObject<T>();
  Storage storage(list);
  EXPECT_TRUE(object->load(storage));
  return object;
}

ObjectReference<SpeakerPosition> position(const char* id, int32_t x = 0, int32_t y = 0) {
  auto p = makeObject<SpeakerPosition>();
  p->setSpeakerID(String(id));
  p->setLocation(x, y);
  return p;
}

std::vector<std::string> idsOf(const SpeakerGroup& group) {
  std::vector<std::string> ids;
  auto it = group.newPositionIterator();
  while (!it->done()) ids.push_back(toUtf8(static_cast<SpeakerPosition*>(it->next())->getSpeakerID()));
  return ids;
}

}  // namespace

TEST(SpeakerGroup, TypeTitlesAndLoadedTypes) {
  EXPECT_EQ(toUtf8(SpeakerGroup::getTypeTitle(kMasterGroup)), "Master");
  EXPECT_EQ(toUtf8(SpeakerGroup::getTypeTitle(kSubsGroup)), "Subs");
  EXPECT_EQ(toUtf8(SpeakerGroup::getTypeTitle(kMidsGroup)), "Mids");
  EXPECT_EQ(toUtf8(SpeakerGroup::getTypeTitle(kTopsGroup)), "Tops");
  EXPECT_EQ(toUtf8(SpeakerGroup::getTypeTitle(kCustomGroup)), "");
  EXPECT_EQ(toUtf8(SpeakerGroup::getTypeTitle(9)), "");

  // The factory makes a custom group with an empty title.
  auto made = adoptReference(static_cast<SpeakerGroup*>(SpeakerGroup::kClassInfo.createObject().detach()));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getType(), kCustomGroup);
  EXPECT_TRUE(made->getTitle().isEmpty());

  struct Case {
    int64_t storedType;
    bool hasType;
    const char* storedTitle;
    int32_t type;
    const char* title;
  } cases[] = {
      {7, true, "Seven", kCustomGroup, "Seven"}, {-2, true, "x", kMasterGroup, "Master"},
      {3, true, "Not Tops", kTopsGroup, "Tops"}, {0, false, "y", kMasterGroup, "Master"},
      {4, true, nullptr, kCustomGroup, ""},
  };
  for (const Case& c : cases) {
    Attributes stored;
    if (c.hasType) stored.setInt64("type", c.storedType);
    if (c.storedTitle) stored.setString("title", String(c.storedTitle));
    auto group = loaded<SpeakerGroup>(stored);
    EXPECT_EQ(group->getType(), c.type) << c.storedType;
    EXPECT_EQ(toUtf8(group->getTitle()), c.title) << c.storedType;
  }
}

TEST(SpeakerGroup, ArchiveKeysInOrder) {
  SpeakerGroup custom(kCustomGroup);
  custom.setTitle(String("Delays"));
  ASSERT_TRUE(custom.addPosition(position("A", 10, -20).get()));
  auto list = saved(custom);
  EXPECT_EQ(keysOf(*list), (std::vector<std::string>{"type", "title", "positions"}));
  EXPECT_EQ(keysOf(*saved(SpeakerGroup(kSubsGroup))), (std::vector<std::string>{"type", "positions"}));

  auto p = position("A", 10, -20);
  p->getStoredSettings().setInt("volume", 3);
  auto pos = saved(*p);
  EXPECT_EQ(keysOf(*pos), (std::vector<std::string>{"speakerID", "locationX", "locationY", "speaker"}));
  // Offline, the stored copy is what is written; it loads back as it was.
  auto back = loaded<SpeakerPosition>(*pos);
  EXPECT_EQ(toUtf8(back->getSpeakerID()), "A");
  EXPECT_EQ(back->getLocationX(), 10);
  EXPECT_EQ(back->getLocationY(), -20);
  EXPECT_EQ(back->getStoredSettings().getInt64("volume"), 3);

  // Without "speaker" a load keeps the stored settings.
  Attributes bare;
  bare.setString("speakerID", String("B"));
  Storage storage(bare);
  ASSERT_TRUE(back->load(storage));
  EXPECT_EQ(back->getStoredSettings().getInt64("volume"), 3);
  EXPECT_EQ(back->getLocationX(), 0);
}

// A position shares its stored settings with the document it was saved into
// or loaded from (no copy of a few hundred values each time): a change made
// through the position afterwards reaches neither document nor the other
// position.
TEST(SpeakerGroup, StoredSettingsChangedAfterSaveOrLoadLeaveTheDocumentsAlone) {
  auto p = position("A");
  p->getStoredSettings().setInt("volume", 3);
  auto document = saved(*p);
  auto back = loaded<SpeakerPosition>(*document);
  p->getStoredSettings().setInt("volume", 4);
  back->getStoredSettings().setInt("volume", 5);
  ASSERT_NE(document->getAttributes(CString("speaker")), nullptr);
  EXPECT_EQ(document->getAttributes(CString("speaker"))->getInt64("volume"), 3);
  EXPECT_EQ(p->getStoredSettings().getInt64("volume"), 4);
  EXPECT_EQ(back->getStoredSettings().getInt64("volume"), 5);
  EXPECT_EQ(saved(*back)->getAttributes(CString("speaker"))->getInt64("volume"), 5);
}

TEST(SpeakerGroup, MasterYieldsTheOtherGroupsAndKeepsItsOwn) {
  RoomsFixture fixture;
  auto room = makeObject<SpeakerRoom>();
  auto master = makeObject<SpeakerGroup>(kMasterGroup);
  ASSERT_TRUE(master->addPosition(position("M1").get()));
  auto subs = makeObject<SpeakerGroup>(kSubsGroup);
  ASSERT_TRUE(subs->addPosition(position("S1").get()));
  ASSERT_TRUE(subs->addPosition(position("S2").get()));
  auto tops = makeObject<SpeakerGroup>(kTopsGroup);
  ASSERT_TRUE(tops->addPosition(position("T1").get()));
  ASSERT_TRUE(room->addGroup(master.get()));
  ASSERT_TRUE(room->addGroup(subs.get()));
  ASSERT_TRUE(room->addGroup(tops.get()));

  EXPECT_EQ(idsOf(*master), (std::vector<std::string>{"S1", "S2", "T1"}));
  EXPECT_EQ(room->countPositions(), 3);
  EXPECT_TRUE(master->containsPosition(tops->findPosition(String("T1"))));
  EXPECT_FALSE(master->containsPosition(master->findPosition(String("M1"))));
  EXPECT_FALSE(room->containsPosition(master->findPosition(String("M1"))));
  EXPECT_EQ(room->findPosition(String("M1")), nullptr);

  // A Master group of no room yields its own.
  SpeakerGroup alone(kMasterGroup);
  ASSERT_TRUE(alone.addPosition(position("X").get()));
  EXPECT_EQ(idsOf(alone), (std::vector<std::string>{"X"}));

  // Load and save carry the Master group's own positions unchanged.
  auto list = saved(*room);
  auto again = loaded<SpeakerRoom>(*list);
  ASSERT_EQ(again->getGroups().count(), 3);
  auto* loadedMaster = static_cast<SpeakerGroup*>(again->getGroups().at(0));
  ASSERT_EQ(loadedMaster->getPositions().count(), 1);
  EXPECT_EQ(toUtf8(static_cast<SpeakerPosition*>(loadedMaster->getPositions().at(0))->getSpeakerID()), "M1");
  EXPECT_EQ(again->countPositions(), 3);
  EXPECT_EQ(idsOf(*loadedMaster), (std::vector<std::string>{"S1", "S2", "T1"}));
}

TEST(SpeakerGroup, ReplaceGivesEverySlotItsOwnReference) {
  RoomsFixture fixture;
  auto room = makeObject<SpeakerRoom>();
  auto group = makeObject<SpeakerGroup>(kTopsGroup);
  ASSERT_TRUE(room->addGroup(group.get()));
  ASSERT_TRUE(group->addPosition(position("A", 1, 1).get()));
  ASSERT_TRUE(group->addPosition(position("B").get()));
  ASSERT_TRUE(group->addPosition(position("A", 2, 2).get()));

  {
    auto replacement = position("A", 9, 9);
    EXPECT_TRUE(group->replacePosition(replacement.get()));
  }  // the caller's reference goes; both slots must still hold one
  ASSERT_EQ(group->getPositions().count(), 3);
  auto* first = static_cast<SpeakerPosition*>(group->getPositions().at(0));
  EXPECT_EQ(first, group->getPositions().at(2));
  EXPECT_EQ(first->getLocationX(), 9);
  EXPECT_TRUE(group->removePosition(first));
  // The other slot still holds a live position.
  auto* last = static_cast<SpeakerPosition*>(group->getPositions().at(1));
  EXPECT_EQ(last->getLocationX(), 9);
  EXPECT_TRUE(group->removePosition(last));
  EXPECT_EQ(group->getPositions().count(), 1);

  auto other = position("Z");
  EXPECT_FALSE(group->replacePosition(other.get()));
  EXPECT_FALSE(group->removePosition(other.get()));
}

TEST(SpeakerRoomEditor, MovesSwapsAndRemoves) {
  RoomsFixture fixture;
  auto room = makeObject<SpeakerRoom>();
  room->resetGroups();
  auto subs = makeObject<SpeakerGroup>(kSubsGroup);
  ASSERT_TRUE(room->addGroup(subs.get()));
  auto* tops = static_cast<SpeakerGroup*>(room->getGroups().at(0));
  fixture.venue.rooms.emplace_back(room.get());

  auto a = position("A", 1, 2);
  auto b = position("B", 3, 4);
  ASSERT_TRUE(tops->addPosition(a.get()));
  ASSERT_TRUE(tops->addPosition(b.get()));

  SpeakerRoomEditor editor(tops);
  EXPECT_EQ(editor.getRoom(), room.get());
  EXPECT_FALSE(editor.swapLocations(a.get(), a.get()));
  EXPECT_EQ(a->getLocationX(), 1);
  EXPECT_TRUE(editor.swapLocations(a.get(), b.get()));
  EXPECT_EQ(a->getLocationX(), 3);
  EXPECT_EQ(b->getLocationY(), 2);

  // A move within the room leaves the old group and lands at the end.
  ASSERT_TRUE(subs->addPosition(position("C").get()));
  EXPECT_TRUE(editor.movePosition(subs.get(), a.get()));
  EXPECT_EQ(tops->findPosition(String("A")), nullptr);
  EXPECT_EQ(subs->getPositions().at(1), a.get());
  EXPECT_EQ(room->countPositions(), 3);

  EXPECT_FALSE(editor.removeSpeakerFromVenue(String("nobody")));
  EXPECT_EQ(room->countPositions(), 3);
  EXPECT_TRUE(editor.removeSpeakerFromVenue(String("A")));
  EXPECT_EQ(room->findPosition(String("A")), nullptr);
  EXPECT_EQ(room->countPositions(), 2);

  // An editor of a group no room holds has no room.
  SpeakerGroup loose(kTopsGroup);
  EXPECT_EQ(SpeakerRoomEditor(&loose).getRoom(), nullptr);
}
