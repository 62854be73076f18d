// The venue: its rooms and the active one, the close commands, the venue
// level of the file, and the speakers that come and go on the network.

#include "rooms/model/venue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/components/paramgroup.h"
#include "params/parameters/commandparam.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/listparam.h"
#include "platform/gui/alert.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venuenetworkfilter.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/rooms/livespeakers.h"
#include "tests/rooms/roomstesting.h"

namespace {

/// An initialized venue that is the current one for the test, following
/// the speaker list that start-up makes before the venues.
struct VenueFixture {
  LiveSpeakers live;  // outlives the venue, whose rooms hold its speakers
  SpeakerNetworkManager* network = SpeakerNetworkManager::instance();
  ObjectReference<Venue> venue = makeObject<Venue>();
  VenueFixture() {
    FormWindows::instance().closeAll();
    (void)venue->initialize(nullptr);
    venue->resetToDefaults();
    VenueRooms::install(venue.get());
  }
  ~VenueFixture() {
    (void)venue->terminate();
    VenueRooms::withdraw(venue.get());
    deliverPosted();
  }
  SpeakerRoom* add(const char* title) {
    auto room = makeObject<SpeakerRoom>();
    room->setTitle(String(title));
    room->resetGroups();
    EXPECT_TRUE(venue->addRoom(room.get()));
    return room.get();
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < venue->countRooms(); ++i) out.push_back(toUtf8(venue->roomAt(i)->getTitle()));
    return out;
  }
  std::vector<std::string> closeCommands() const {
    std::vector<std::string> out;
    if (ParamGroup* group = venue->getParams().findGroup(CString(Venue::kCloseRoomGroup)))
      for (int32_t i = 0; i < group->parameters.count(); ++i) out.push_back(group->parameters.at(i)->getName().str());
    return out;
  }
  bool command(const char* name, IParameter* invoker = nullptr, bool checkOnly = false) {
    CommandMsg c;
    c.category = CString("File");
    c.name = CString(name);
    c.invoker = invoker;
    c.checkOnly = checkOnly;
    return venue->interpretCommand(c);
  }
  ListParam* list() const { return unknownCast<ListParam>(venue->getParams().lookup("roomList")); }
  int64_t maxOfList() const {
    Variant v;
    list()->getMax(v);
    return v.asInt64();
  }
};

/// The process's manager, which the venue's commands reach; the test's
/// venue stays the current one.
VenueManager* processManager(Venue* current) {
  VenueManager* manager = VenueManager::instance();
  VenueRooms::install(current);
  return manager;
}

std::string idOf(SpeakerRoom* room) { return toUtf8(room->getRoomID()); }

}  // namespace

TEST(Venue, AFreshVenueHasOneRoomThatIsActiveOnlyOnceAsked) {
  VenueFixture f;
  EXPECT_EQ(f.titles(), std::vector<std::string>{SpeakerRoom::kNewGroupTitle});
  Variant v;
  ASSERT_TRUE(f.venue->getProperty(v, CString("numRooms")));
  EXPECT_EQ(v.asInt64(), 1);
  ASSERT_TRUE(f.venue->getProperty(v, CString("isConfigured")));
  EXPECT_TRUE(v.asBool());
  SpeakerRoom* room = f.venue->getActiveRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(room->isActive());
  f.venue->ensureActiveRoom();
  EXPECT_TRUE(room->isActive());
  EXPECT_EQ(f.venue->getModifiedTicks(), 0);
}

TEST(Venue, ClosingARoomKeepsTheListAndItsCloseCommandsInStep) {
  VenueFixture f;
  f.venue->closeAllRooms();
  SpeakerRoom* r1 = f.add("R1");
  SpeakerRoom* r2 = f.add("R2");
  SpeakerRoom* r3 = f.add("R3");
  f.venue->closeRoom(r2, true);
  EXPECT_EQ(f.titles(), (std::vector<std::string>{"R1", "R3"}));
  EXPECT_EQ(f.maxOfList(), 1);
  EXPECT_EQ(f.closeCommands(), (std::vector<std::string>{idOf(r1), idOf(r3)}));
}

// The active room stays active whichever room closes; closing the active
// one activates the first.
TEST(Venue, TheActiveRoomStaysActiveWhenAnotherRoomCloses) {
  struct Case {
    int active, closed;
    const char* expected;
  };
  for (const Case& c : {Case{2, 0, "R3"}, Case{2, 1, "R3"}, Case{0, 2, "R1"}, Case{1, 1, "R1"}, Case{1, 0, "R2"}}) {
    VenueFixture f;
    f.venue->closeAllRooms();
    SpeakerRoom* rooms[] = {f.add("R1"), f.add("R2"), f.add("R3")};
    f.venue->setActiveRoom(rooms[c.active]);
    f.venue->closeRoom(rooms[c.closed], true);
    ASSERT_NE(f.venue->getActiveRoom(), nullptr);
    EXPECT_EQ(toUtf8(f.venue->getActiveRoom()->getTitle()), c.expected) << c.active << " " << c.closed;
    EXPECT_TRUE(f.venue->getActiveRoom()->isActive()) << c.active << " " << c.closed;
  }
}

TEST(Venue, CloseCommandsCloseTheNamedOrTheActiveRoomAndTheLastShowsTheStartPage) {
  VenueFixture f;
  f.venue->closeAllRooms();
  SpeakerRoom* r1 = f.add("R1");
  f.add("R2");
  SpeakerRoom* r3 = f.add("R3");
  f.venue->setActiveRoom(r3);
  // From "@closeRoom[0]": the first room, although the third is active.
  ASSERT_TRUE(f.command("Close", f.venue->getParams().lookup("@closeRoom[0]")));
  EXPECT_EQ(f.titles(), (std::vector<std::string>{"R2", "R3"}));
  EXPECT_EQ(f.venue->getActiveRoom(), r3);
  (void)r1;
  // From a menu: the active room.
  ASSERT_TRUE(f.command("Close"));
  EXPECT_EQ(f.titles(), std::vector<std::string>{"R2"});
  // A name that matches no room closes nothing.
  auto stray = makeObject<CommandParam>(CString("nobody"), CString("File"), CString("Close"));
  ASSERT_TRUE(f.command("Close", stray.get()));
  EXPECT_EQ(f.venue->countRooms(), 1);

  // The last room: the manager (when it is the process's) shows the start
  // page; a manager of the test's own just stays as it is.
  VenueManager* process = processManager(f.venue.get());
  process->setShowVenue(true);
  ASSERT_TRUE(f.command("Close"));
  EXPECT_EQ(f.venue->countRooms(), 0);
  EXPECT_FALSE(process->isShowingVenue());
}

// A room that holds speakers closes only once the question naming it and
// its speakers was answered Yes; an empty one closes without a question.
TEST(Venue, ClosingARoomWithSpeakersAsksFirstAndNoKeepsItsGroupSettings) {
  VenueFixture f;
  f.venue->closeAllRooms();
  SpeakerRoom* stage = f.add("Stage");
  f.add("Empty");
  GroupSettingsComponent* settings = stage->getGroupSettings();
  ASSERT_NE(settings, nullptr);
  std::vector<ObjectReference<SpeakerPosition>> held;
  for (const char* id : {"A", "B", "C"}) {
    held.push_back(LiveSpeakers::place(f.live.add(id)));
    ASSERT_TRUE(static_cast<SpeakerGroup*>(stage->getGroups().at(0))->addPosition(held.back().get()));
  }
  Alert::clearAnswers();
  Alert::pushAnswer(1);  // No
  ASSERT_TRUE(f.command("Close", f.venue->getParams().lookup("@closeRoom[0]")));
  EXPECT_EQ(Alert::lastText(), u"Close room \"Stage\" with 3 speakers? Its group settings are lost.");
  EXPECT_EQ(f.titles(), (std::vector<std::string>{"Stage", "Empty"}));
  EXPECT_EQ(stage->getGroupSettings(), settings);
  EXPECT_EQ(stage->countPositions(), 3);

  // The empty room: no question (one would answer No unattended).
  ASSERT_TRUE(f.command("Close", f.venue->getParams().lookup("@closeRoom[1]")));
  EXPECT_EQ(f.titles(), std::vector<std::string>{"Stage"});

  Alert::pushAnswer(0);  // Yes
  ASSERT_TRUE(f.command("Close", f.venue->getParams().lookup("@closeRoom[0]")));
  EXPECT_EQ(f.venue->countRooms(), 0);
  Alert::clearAnswers();
}

TEST(Venue, SaveIsEnabledWithAnActiveRoomAndMonoMakesOne) {
  VenueFixture f;
  EXPECT_TRUE(f.command("Save", nullptr, true));
  f.venue->closeAllRooms();
  EXPECT_FALSE(f.command("Save", nullptr, true));
  EXPECT_FALSE(f.command("Load"));
  VenueManager* process = processManager(f.venue.get());
  process->setShowVenue(false);
  ASSERT_TRUE(f.command("Mono"));
  ASSERT_NE(f.venue->getActiveRoom(), nullptr);
  EXPECT_TRUE(f.venue->getActiveRoom()->isActive());
  EXPECT_TRUE(process->isShowingVenue());
  process->setShowVenue(false);
}

TEST(Venue, LoadingRoomsActivatesTheFirstAndNodeLookupFindsThem) {
  VenueFixture f;
  auto empty = makeObject<Attributes>();
  empty->setString("venueName", String("Hall"));
  {
    Storage storage(*empty);
    ASSERT_TRUE(f.venue->load(storage));
  }
  EXPECT_EQ(f.titles(), std::vector<std::string>{SpeakerRoom::kNewGroupTitle});
  EXPECT_TRUE(f.venue->roomAt(0)->isActive());
  EXPECT_EQ(toUtf8(f.venue->getVenueName()), "Hall");
  EXPECT_EQ(f.venue->getModifiedTicks(), 0);

  f.venue->closeAllRooms();
  f.add("A");
  SpeakerRoom* b = f.add("B");
  f.add("C");
  EXPECT_EQ(f.venue->findChild(String("room[1]")), b);
  EXPECT_EQ(f.venue->findChild(String("room[9]")), nullptr);
  EXPECT_EQ(f.venue->findChild(String("room[x]")), nullptr);

  // What one venue saves, another loads: rooms, their groups and positions.
  auto position = makeObject<SpeakerPosition>();
  position->setSpeakerID(String("SN-1"));
  position->setLocation(40, 80);
  position->getStoredSettings().setInt("volume", -7);
  ASSERT_TRUE(static_cast<SpeakerGroup*>(b->getGroups().at(0))->addPosition(position.get()));
  auto saved = makeObject<Attributes>();
  {
    Storage storage(*saved);
    ASSERT_TRUE(f.venue->save(storage));
  }
  auto again = makeObject<Venue>();
  {
    Storage storage(*saved);
    ASSERT_TRUE(again->load(storage));
  }
  EXPECT_EQ(again->countRooms(), 3);
  EXPECT_EQ(again->getVenueID().compare(f.venue->getVenueID()), 0);
  SpeakerPosition* back = again->roomAt(1)->findPosition(String("SN-1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getLocationX(), 40);
  EXPECT_EQ(back->getStoredSettings().getInt64(CString("volume")), -7);
}

// A venue made only to read a file has no filter: what its rooms signal
// must not reach for one.
TEST(Venue, AVenueWithoutFilterTakesItsRoomsSignals) {
  LiveSpeakers live;
  auto venue = makeObject<Venue>();
  ASSERT_EQ(venue->getNetworkFilter(), nullptr);
  auto room = makeObject<SpeakerRoom>();
  ASSERT_TRUE(venue->addRoom(room.get()));
  struct Counter : Object {
    int properties = 0;
    void notify(ISubject*, IMessage& m) override {
      if (messageHasId(m, "propertyChanged")) ++properties;
    }
  };
  auto counter = makeObject<Counter>();
  addObserverOf(venue->asSubject(), counter->asObserver());
  // Any other signal of a room is taken without a filter to tell.
  Message other{CString("changed")};
  room->signal(other);
  EXPECT_EQ(counter->properties, 0);
  // A room's "roomConfigured" reaches the venue, which says its properties
  // changed: once for the new active room, once for the configured signal.
  venue->setActiveRoom(room.get());
  EXPECT_EQ(counter->properties, 2);
  Message configured{CString(SpeakerRoom::kRoomConfigured)};
  room->signal(configured);
  EXPECT_EQ(counter->properties, 3);
  venue->closeAllRooms();
  EXPECT_EQ(venue->countRooms(), 0);
  // A closed room is no longer heard.
  const int before = counter->properties;
  room->signal(configured);
  EXPECT_EQ(counter->properties, before);
  removeObserverOf(venue->asSubject(), counter->asObserver());
}

TEST(Venue, SpeakersThatComeAndGoTakeAndLeaveTheirPositions) {
  VenueFixture f;
  SpeakerNetworkManager* network = SpeakerNetworkManager::instance();
  SpeakerRoom* first = f.venue->roomAt(0);
  SpeakerRoom* second = f.add("Second");
  auto held = makeObject<SpeakerPosition>();
  held->setSpeakerID(String("A"));
  held->getStoredSettings().setInt("solo", 0);
  ASSERT_TRUE(static_cast<SpeakerGroup*>(second->getGroups().at(0))->addPosition(held.get()));

  SpeakerNetworkItem* a = f.live.add("A");
  SpeakerNetworkItem* stranger = f.live.add("Z");
  VenueNetworkFilter* filter = f.venue->getNetworkFilter();
  EXPECT_FALSE(filter->accept(static_cast<IObject*>(a)));  // placed already
  EXPECT_TRUE(filter->accept(static_cast<IObject*>(stranger)));
  stranger->setListable(false);
  EXPECT_FALSE(filter->accept(static_cast<IObject*>(stranger)));

  network->signalSpeakerItem("itemAdded", a);
  EXPECT_EQ(held->getSpeaker(), a);
  EXPECT_EQ(first->findPosition(String("A")), nullptr);
  network->signalSpeakerItem("itemRemoved", a);
  EXPECT_EQ(held->getSpeaker(), nullptr);
  EXPECT_TRUE(held->getStoredSettings().contains(CString("solo")));

  // Closing the room that held it lists it again.
  f.venue->closeRoom(second, true);
  EXPECT_TRUE(filter->accept(static_cast<IObject*>(a)));
}

// A speaker is listed before its device's state arrives; until then its
// tree has the model's ten contours where the device has three, so the
// stored contour means the device's entry only once the state is there.
TEST(Venue, AListedSpeakerTakesItsStoredSettingsOnlyOnceItsStateArrived) {
  VenueFixture f;
  auto held = makeObject<SpeakerPosition>();
  held->setSpeakerID(String("K"));
  held->getStoredSettings().setInt("contour", 2);  // the device's last contour
  ASSERT_TRUE(static_cast<SpeakerGroup*>(f.venue->roomAt(0)->getGroups().at(0))->addPosition(held.get()));
  SpeakerNetworkItem* k = f.live.add("K", "KR7", false);
  SpeakerComponent* speaker = k->getSpeakerComponent();
  f.live.network.clearSent();

  SpeakerNetworkManager::instance()->signalSpeakerItem("itemAdded", k);
  EXPECT_EQ(held->getSpeaker(), k);
  EXPECT_TRUE(speaker->findParameter(CString("solo"))->isEnabled());
  EXPECT_DOUBLE_EQ(numberAt(speaker, "contour"), 0.0);
  EXPECT_TRUE(f.live.sentPositions("contour").empty());

  LiveSpeakers::applyState(k, LiveSpeakers::contourState(0.0).get());
  EXPECT_DOUBLE_EQ(numberAt(speaker, "contour"), 2.0);
  EXPECT_EQ(f.live.sentPositions("contour"), std::vector<float>{1.0f});

  // The state of a new subscription applies nothing again.
  LiveSpeakers::applyState(k, LiveSpeakers::contourState(1.0).get());
  EXPECT_EQ(f.live.sentPositions("contour").size(), 1u);
  EXPECT_DOUBLE_EQ(numberAt(speaker, "contour"), 2.0);
}

// A speaker that goes while it joins its group's settings takes its join
// job with it.
TEST(Venue, ASpeakerThatLeavesCancelsItsGroupJoin) {
  VenueFixture f;
  SpeakerRoom* room = f.venue->roomAt(0);
  SpeakerNetworkItem* a = f.live.add("A");
  auto p = LiveSpeakers::place(a);
  ASSERT_TRUE(static_cast<SpeakerGroup*>(room->getGroups().at(0))->addPosition(p.get()));
  Alert::pushAnswer(0);
  room->attachSpeaker(p.get());
  ASSERT_EQ(room->getGroupSettings()->countPendingJobs(), 1);
  SpeakerNetworkManager::instance()->signalSpeakerItem("itemRemoved", a);
  EXPECT_EQ(room->getGroupSettings()->countPendingJobs(), 0);
  Alert::clearAnswers();
}

// A room read from the venue file takes the speakers that are online into
// its positions, except a Master group's own positions (carried along
// only) and a speaker that another room of the venue holds already.
TEST(Venue, ALoadedRoomTakesTheOnlineSpeakersThatNoOtherRoomHolds) {
  VenueFixture f;
  SpeakerNetworkItem* a = f.live.add("A");
  SpeakerNetworkItem* b = f.live.add("B");
  SpeakerNetworkItem* m = f.live.add("M");
  OnTheNetwork online({a, b, m});
  auto heldB = LiveSpeakers::place(b);
  ASSERT_TRUE(static_cast<SpeakerGroup*>(f.venue->roomAt(0)->getGroups().at(0))->addPosition(heldB.get()));

  auto stored = makeObject<SpeakerRoom>();
  stored->resetGroups();
  auto* tops = static_cast<SpeakerGroup*>(stored->getGroups().at(0));
  for (const char* id : {"A", "B"}) {
    auto p = makeObject<SpeakerPosition>();
    p->setSpeakerID(String(id));
    ASSERT_TRUE(tops->addPosition(p.get()));
  }
  auto master = makeObject<SpeakerGroup>(kMasterGroup);
  auto own = makeObject<SpeakerPosition>();
  own->setSpeakerID(String("M"));
  ASSERT_TRUE(master->addPosition(own.get()));
  ASSERT_TRUE(stored->addGroup(master.get()));
  Attributes file;
  Storage out(file);
  ASSERT_TRUE(stored->save(out));

  auto loaded = makeObject<SpeakerRoom>();
  Storage in(file);
  ASSERT_TRUE(loaded->load(in));
  ASSERT_EQ(loaded->getGroups().count(), 2);
  SpeakerPosition* placedA = loaded->findPosition(String("A"));
  SpeakerPosition* placedB = loaded->findPosition(String("B"));
  ASSERT_NE(placedA, nullptr);
  ASSERT_NE(placedB, nullptr);
  EXPECT_EQ(placedA->getSpeaker(), a);
  EXPECT_EQ(placedB->getSpeaker(), nullptr) << "the other room keeps it";
  EXPECT_EQ(heldB->getSpeaker(), b);
  const ObjectArray& masterOwn = static_cast<SpeakerGroup*>(loaded->getGroups().at(1))->getPositions();
  ASSERT_EQ(masterOwn.count(), 1);
  EXPECT_EQ(static_cast<SpeakerPosition*>(masterOwn.at(0))->getSpeaker(), nullptr);
  placedA->setSpeaker(nullptr, false);
  heldB->setSpeaker(nullptr, false);
}

// A speaker that comes online starts deselected, placed in a room or not.
TEST(Venue, ASpeakerComingOnlineIsDeselected) {
  VenueFixture f;
  auto held = makeObject<SpeakerPosition>();
  held->setSpeakerID(String("A"));
  ASSERT_TRUE(static_cast<SpeakerGroup*>(f.venue->roomAt(0)->getGroups().at(0))->addPosition(held.get()));
  for (const char* id : {"A", "Z"}) {
    SCOPED_TRACE(id);
    SpeakerNetworkItem* item = f.live.add(id);
    item->setSelected(true, false);
    ASSERT_TRUE(item->isSelected());
    SpeakerNetworkManager::instance()->signalSpeakerItem("itemAdded", item);
    EXPECT_FALSE(item->isSelected());
  }
  EXPECT_NE(held->getSpeaker(), nullptr);
  SpeakerNetworkManager::instance()->signalSpeakerItem("itemRemoved", held->getSpeaker());
}
