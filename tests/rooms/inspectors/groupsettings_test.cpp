// The group settings of a room with live speakers (items without devices):
// values pushed by path, what is never pushed, the room title and the
// nickname, the two-step join after the user agreed (on an injected clock),
// a speaker that leaves mid-join, the group reset and its question.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/string.h"
#include "platform/gui/alert.h"
#include "remote/client/paramwireaccess.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "speakers/eq/dovrineqcomponent.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "tests/platform/system/fakeclock.h"
#include "tests/rooms/livespeakers.h"
#include "tests/rooms/roomstesting.h"

namespace {

constexpr const char* kGain = "line/ch1/eq/eqgain1";

struct GroupRoom {
  LiveSpeakers live;  // outlives the rooms, which hold its speakers
  RoomsFixture fixture;
  FakeClock clock{100000};
  ObjectReference<SpeakerRoom> room = makeObject<SpeakerRoom>();
  SpeakerGroup* tops = nullptr;

  GroupRoom() {
    room->resetGroups();
    tops = static_cast<SpeakerGroup*>(room->getGroups().at(0));
    fixture.venue.rooms.emplace_back(room.get());
  }

  GroupSettingsComponent* group() const { return room->getGroupSettings(); }
  /// A speaker of model placed in the Tops group without joining (no job).
  SpeakerNetworkItem* placed(const char* id, const char* model = "KR7") {
    SpeakerNetworkItem* item = live.add(id, model);
    auto p = LiveSpeakers::place(item);
    (void)tops->addPosition(p.get());
    return item;
  }
  /// A speaker named nickname that joins through the room, the user
  /// answering answer; its device's state is applied unless withState is
  /// false.
  SpeakerNetworkItem* joined(const char* id, int32_t answer, const char* nickname = "", bool withState = true) {
    SpeakerNetworkItem* item = live.add(id, "KR7", withState);
    paramAt(item->getSpeakerComponent(), "nickname")->fromString(String(nickname), false);
    auto p = LiveSpeakers::place(item);
    (void)tops->addPosition(p.get());
    Alert::pushAnswer(answer);
    room->attachSpeaker(p.get());
    return item;
  }
  void pass(int64_t ms) {
    clock.now += ms;
    group()->onTimer();
    deliverPosted();
  }
};

std::string text(IParameter* p) {
  String s;
  if (p) p->toString(s);
  return toUtf8(s);
}

}  // namespace

TEST(GroupSettings, PushesByPathButNeverTheSpeakersOwn) {
  GroupRoom g;
  SpeakerComponent* a = g.placed("A")->getSpeakerComponent();
  SpeakerComponent* b = g.placed("B")->getSpeakerComponent();
  ASSERT_NE(paramAt(g.group(), kGain), nullptr);

  paramAt(g.group(), kGain)->setValue(Variant(4.5), true);
  deliverPosted();  // the block's value reaches the group as a posted "changed"
  EXPECT_DOUBLE_EQ(numberAt(a, kGain), 4.5);
  EXPECT_DOUBLE_EQ(numberAt(b, kGain), 4.5);

  // A speaker reached twice through a Master group gets the same value.
  (void)g.room->addGroup(makeObject<SpeakerGroup>(kMasterGroup).get());
  paramAt(g.group(), kGain)->setValue(Variant(-3.0), false);
  deliverPosted();
  EXPECT_DOUBLE_EQ(numberAt(a, kGain), -3.0);

  // A switch of the group mirrors into its block and reaches the members.
  paramAt(g.group(), "remote_peq_on")->setValue(Variant(1), true);
  deliverPosted();
  EXPECT_EQ(valueOf(paramAt(g.group(), "line/ch1/eq/eqallon")), 1);
  EXPECT_EQ(valueOf(paramAt(a, "remote_peq_on")), 1);

  // The model and the link id are each speaker's own; a channel link is
  // copied.
  std::string modelBefore = text(paramAt(a, "model"));
  paramAt(g.group(), "model")->fromString(String("QS-B1"), true);
  EXPECT_EQ(text(paramAt(a, "model")), modelBefore);
  paramAt(a, "ctrl_id")->fromString(String("A"), false);
  paramAt(g.group(), "ctrl_id")->fromString(String("GROUP"), true);
  EXPECT_EQ(text(paramAt(a, "ctrl_id")), "A");
  EXPECT_EQ(text(paramAt(b, "ctrl_id")), "");
  paramAt(g.group(), "current_ssid")->fromString(String("net"), true);
  deliverPosted();
  EXPECT_EQ(text(paramAt(a, "current_ssid")), "");
  paramAt(g.group(), "linkCh_1_2")->setValue(Variant(1), true);
  deliverPosted();
  EXPECT_EQ(valueOf(paramAt(b, "linkCh_1_2")), 1);
}

TEST(GroupSettings, RoomTitleAndNicknameFollowEachOtherOnly) {
  GroupRoom g;
  SpeakerComponent* a = g.placed("A")->getSpeakerComponent();
  paramAt(a, "nickname")->fromString(String("left"), false);

  g.room->getParams().lookup(SpeakerRoom::kRoomTitleParam)->fromString(String("Stage"), true);
  deliverPosted();
  EXPECT_EQ(text(paramAt(g.group(), "nickname")), "Stage");
  paramAt(g.group(), "nickname")->fromString(String("Balcony"), true);
  EXPECT_EQ(text(g.room->getParams().lookup(SpeakerRoom::kRoomTitleParam)), "Balcony");
  EXPECT_EQ(text(paramAt(a, "nickname")), "left");
}

TEST(GroupSettings, JoinResetsThenLoadsAfterTheUserAgreed) {
  GroupRoom g;
  paramAt(g.group(), kGain)->setValue(Variant(6.0), true);
  deliverPosted();

  // Declined: nothing queued, the speaker keeps its settings.
  SpeakerComponent* declined = g.joined("D", 1)->getSpeakerComponent();
  EXPECT_EQ(g.group()->countPendingJobs(), 0);
  EXPECT_NE(std::u16string(Alert::lastText()).find(u"will be lost"), std::u16string::npos);
  EXPECT_EQ(std::u16string(Alert::lastText()).rfind(u"The speaker \"D\" joins the group \"New Group...\".\n", 0), 0u)
      << "a speaker without a name is named by its identifier";

  SpeakerComponent* a = g.joined("A", 0, "left")->getSpeakerComponent();
  EXPECT_EQ(std::u16string(Alert::lastText()).rfind(u"The speaker \"left\" joins the group", 0), 0u);
  SpeakerComponent* b = g.joined("B", 0)->getSpeakerComponent();
  EXPECT_EQ(g.group()->countPendingJobs(), 2);
  paramAt(a, kGain)->setValue(Variant(-1.0), false);

  g.pass(GroupSettingsComponent::kApplyIntervalMs);
  EXPECT_EQ(valueOf(paramAt(a, "factory_reset")), 1);
  EXPECT_EQ(valueOf(paramAt(b, "factory_reset")), 1);
  EXPECT_DOUBLE_EQ(numberAt(a, kGain), -1.0);

  g.pass(GroupSettingsComponent::kJoinStepMs);  // not more than 600 ms yet
  EXPECT_EQ(g.group()->countPendingJobs(), 2);
  paramAt(a, "nickname")->fromString(String("reset"), false);
  g.pass(1);
  EXPECT_EQ(g.group()->countPendingJobs(), 0);
  EXPECT_DOUBLE_EQ(numberAt(a, kGain), 6.0);
  EXPECT_DOUBLE_EQ(numberAt(b, kGain), 6.0);
  EXPECT_EQ(text(paramAt(a, "nickname")), "left");
  EXPECT_EQ(valueOf(paramAt(declined, "factory_reset")), 0);
}

// A joining speaker is given the group's settings as they are when they
// are given: a value changed after the user agreed, before or after the
// reset, is not lost to an older copy.
TEST(GroupSettings, AValueChangedDuringAJoinReachesTheJoiningSpeaker) {
  for (const bool afterReset : {false, true}) {
    SCOPED_TRACE(afterReset ? "after the reset" : "before the reset");
    GroupRoom g;
    paramAt(g.group(), kGain)->setValue(Variant(6.0), true);
    deliverPosted();
    SpeakerComponent* a = g.joined("A", 0)->getSpeakerComponent();
    ASSERT_EQ(g.group()->countPendingJobs(), 1);
    if (afterReset) g.pass(GroupSettingsComponent::kApplyIntervalMs);
    paramAt(g.group(), kGain)->setValue(Variant(3.0), true);
    deliverPosted();
    if (!afterReset) g.pass(GroupSettingsComponent::kApplyIntervalMs);
    EXPECT_EQ(valueOf(paramAt(a, "factory_reset")), 1);
    g.pass(GroupSettingsComponent::kJoinStepMs + 1);
    ASSERT_EQ(g.group()->countPendingJobs(), 0);
    EXPECT_DOUBLE_EQ(numberAt(a, kGain), 3.0);
  }
}

TEST(GroupSettings, ASpeakerThatLeavesMidJoinIsLeftAlone) {
  GroupRoom g;
  paramAt(g.group(), kGain)->setValue(Variant(6.0), true);
  deliverPosted();
  SpeakerNetworkItem* item = g.joined("A", 0, "left");
  ObjectReference<SpeakerComponent> a(item->getSpeakerComponent());
  g.pass(GroupSettingsComponent::kApplyIntervalMs);
  EXPECT_EQ(valueOf(paramAt(a.get(), "factory_reset")), 1);
  paramAt(a.get(), "nickname")->fromString(String(""), false);

  ASSERT_TRUE(g.tops->removePosition(g.room->findPosition(String("A"))));
  EXPECT_EQ(g.group()->countPendingJobs(), 0);
  EXPECT_FALSE(a->findParameter(CString("solo"))->isEnabled());
  g.pass(2 * GroupSettingsComponent::kJoinStepMs);
  EXPECT_DOUBLE_EQ(numberAt(a.get(), kGain), 0.0);
  EXPECT_EQ(text(paramAt(a.get(), "nickname")), "");
}

TEST(GroupSettings, AJoinWaitsForTheMembersStateAndTakesItsNicknameFromIt) {
  GroupRoom g;
  paramAt(g.group(), kGain)->setValue(Variant(6.0), true);
  deliverPosted();
  SpeakerNetworkItem* item = g.joined("A", 0, "", false);
  SpeakerNetworkItem* leaving = g.joined("L", 0, "", false);
  SpeakerComponent* a = item->getSpeakerComponent();
  SpeakerComponent* l = leaving->getSpeakerComponent();
  EXPECT_EQ(g.group()->countPendingJobs(), 0);
  g.pass(GroupSettingsComponent::kApplyIntervalMs);
  g.pass(GroupSettingsComponent::kJoinStepMs + 1);
  EXPECT_EQ(valueOf(paramAt(a, "factory_reset")), 0);
  EXPECT_DOUBLE_EQ(numberAt(a, kGain), 0.0);
  // One leaves the room before its state arrives.
  ASSERT_TRUE(g.tops->removePosition(g.room->findPosition(String("L"))));

  // The state names the speaker; its join starts then and keeps that name.
  auto state = makeObject<MessageAttributes>("Synchronize");
  auto values = makeObject<Attributes>();
  values->setAttribute(CString("nickname"), Variant(String("left")), IAttributeList::kNone);
  state->setObject(CString("values"), values.get(), IAttributeList::kShare);
  LiveSpeakers::applyState(item, state.get());
  LiveSpeakers::applyState(leaving, state.get());
  ASSERT_EQ(text(paramAt(a, "nickname")), "left");
  EXPECT_EQ(g.group()->countPendingJobs(), 1);
  g.pass(GroupSettingsComponent::kApplyIntervalMs);
  EXPECT_EQ(valueOf(paramAt(a, "factory_reset")), 1);
  paramAt(a, "nickname")->fromString(String("reset"), false);
  g.pass(GroupSettingsComponent::kJoinStepMs + 1);
  EXPECT_EQ(g.group()->countPendingJobs(), 0);
  EXPECT_DOUBLE_EQ(numberAt(a, kGain), 6.0);
  EXPECT_EQ(text(paramAt(a, "nickname")), "left");
  EXPECT_EQ(valueOf(paramAt(l, "factory_reset")), 0);
  EXPECT_DOUBLE_EQ(numberAt(l, kGain), 0.0);
}

TEST(GroupSettings, ResetAsksAndIsSentEveryTime) {
  GroupRoom g;
  Alert::pushAnswer(1);
  EXPECT_FALSE(g.group()->confirmFactoryReset());
  EXPECT_EQ(Alert::lastText(), std::u16string(u"This will reset the group to its default settings.\n"
                                              u"Are you sure you want to do this?"));
  SpeakerComponent* a = g.placed("A")->getSpeakerComponent();
  Alert::pushAnswer(0);
  EXPECT_TRUE(g.group()->confirmFactoryReset());
  EXPECT_EQ(Alert::lastText(),
            std::u16string(u"This will reset the group and all speakers in the group to default settings.\n"
                           u"Are you sure you want to do this?"));

  paramAt(g.group(), kGain)->setValue(Variant(3.0), true);
  deliverPosted();
  struct Counter : Object {
    int changes = 0;
    void notify(ISubject*, IMessage& m) override { changes += messageHasId(m, "changed"); }
  };
  auto counter = makeObject<Counter>();
  IParameter* theirs = paramAt(a, "factory_reset");
  addObserverOf(theirs, counter->asObserver());
  g.group()->factoryReset();
  deliverPosted();
  g.group()->factoryReset();
  deliverPosted();
  removeObserverOf(theirs, counter->asObserver());
  EXPECT_EQ(counter->changes, 2);
  EXPECT_DOUBLE_EQ(numberAt(a, kGain), 0.0);
  EXPECT_EQ(text(g.room->getParams().lookup(SpeakerRoom::kRoomTitleParam)), SpeakerRoom::kNewGroupTitle);
}

TEST(GroupSettings, FirstMemberGivesItsHighPassToAll) {
  GroupRoom g;
  SpeakerComponent* b = g.placed("B")->getSpeakerComponent();
  SpeakerNetworkItem* item = g.live.add("A");
  paramAt(item->getSpeakerComponent(), "line/ch1/hpf/hpfreq")->setValue(Variant(120.0), false);
  g.group()->adoptFromMember(item->getSpeakerComponent());
  deliverPosted();
  EXPECT_DOUBLE_EQ(numberAt(g.group(), "line/ch1/hpf/hpfreq"), 120.0);
  EXPECT_DOUBLE_EQ(numberAt(b, "line/ch1/hpf/hpfreq"), 120.0);

  Variant v;
  EXPECT_TRUE(g.group()->getProperty(v, CString("isHavix")));
  EXPECT_EQ(v.asInt(), 0);
  EXPECT_FALSE(g.group()->isSubWoofer());
  EXPECT_TRUE(g.group()->isOutsideVenue());
}

TEST(GroupSettings, ADragFollowsTheMembersAsTheyChange) {
  GroupRoom g;
  SpeakerComponent* a = g.placed("A")->getSpeakerComponent();
  SpeakerNetworkItem* bItem = g.placed("B");
  IParameter* gain = paramAt(g.group(), kGain);
  gain->setValue(Variant(1.0), true);
  deliverPosted();
  ASSERT_DOUBLE_EQ(numberAt(bItem->getSpeakerComponent(), kGain), 1.0);

  // B leaves, C comes: the next step of the same drag reaches A and C only.
  ASSERT_TRUE(g.tops->removePosition(g.room->findPosition(String("B"))));
  SpeakerComponent* c = g.placed("C")->getSpeakerComponent();
  gain->setValue(Variant(2.0), true);
  deliverPosted();
  EXPECT_DOUBLE_EQ(numberAt(a, kGain), 2.0);
  EXPECT_DOUBLE_EQ(numberAt(c, kGain), 2.0);
  EXPECT_DOUBLE_EQ(numberAt(bItem->getSpeakerComponent(), kGain), 1.0);
}

// The timer is armed only for work that is due later: an unchanged group
// (the default room of an idle program) and a plain change arm nothing.
TEST(GroupSettings, TheApplyTimerIsArmedOnlyForWorkAndStopsWhenItIsDone) {
  GroupRoom g;
  EXPECT_FALSE(g.group()->isTimerRunning()) << "an unchanged group wakes no one";
  paramAt(g.group(), kGain)->setValue(Variant(3.0), true);
  deliverPosted();
  EXPECT_FALSE(g.group()->isTimerRunning()) << "a change is pushed at once: nothing left to apply";

  // A block with work for later (a hold that ends) asks the group: the
  // timer fires once, then, and the block's work runs.
  UniversalComponent* eq = g.group()->getInputEq();
  ASSERT_NE(eq, nullptr);
  eq->requestIdle(g.clock.now + 500);
  EXPECT_TRUE(eq->isIdleRequested());
  ASSERT_TRUE(g.group()->isTimerRunning());
  EXPECT_EQ(g.group()->getTimerDue(), g.clock.now + 500);
  eq->requestIdle(g.clock.now + 200);  // sooner: moves the timer
  EXPECT_EQ(g.group()->getTimerDue(), g.clock.now + 200);
  g.pass(100);
  EXPECT_TRUE(eq->isIdleRequested()) << "not yet due";
  g.pass(100);
  EXPECT_FALSE(eq->isIdleRequested());
  EXPECT_FALSE(g.group()->isTimerRunning());

  // A join keeps it armed through both steps, however long they take.
  SpeakerComponent* a = g.joined("A", 0)->getSpeakerComponent();
  ASSERT_EQ(g.group()->countPendingJobs(), 1);
  EXPECT_TRUE(g.group()->isTimerRunning());
  g.pass(GroupSettingsComponent::kApplyIntervalMs);  // the reset
  EXPECT_EQ(valueOf(paramAt(a, "factory_reset")), 1);
  EXPECT_EQ(g.group()->getTimerDue(), g.clock.now + GroupSettingsComponent::kJoinStepMs + 1);
  g.pass(GroupSettingsComponent::kJoinStepMs + 1);  // the group's settings
  EXPECT_EQ(g.group()->countPendingJobs(), 0);
  EXPECT_DOUBLE_EQ(numberAt(a, kGain), 3.0);
  EXPECT_FALSE(g.group()->isTimerRunning());
}

namespace {

std::string bandPath(const char* role, int band) { return std::string("line/ch1/eq/") + role + std::to_string(band); }
IParameter* band(SpeakerComponent* s, const char* role, int number) {
  return paramAt(s, bandPath(role, number).c_str());
}
/// The text of the band's type in speaker's own list.
std::string typeText(SpeakerComponent* s, int number) { return text(band(s, "eqtype", number)); }
/// Sets the group band's type to the group list's entry of that text.
void setGroupType(GroupSettingsComponent* group, int number, const char* entry) {
  IParameter* type = band(group, "eqtype", number);
  type->fromString(String(entry), true);
  ASSERT_EQ(text(type), entry);
}

}  // namespace

TEST(GroupSettings, ABandTypeReachesEachMemberAsItsEntryOfTheSameKind) {
  GroupRoom g;
  SpeakerComponent* k7 = g.placed("K")->getSpeakerComponent();
  SpeakerNetworkItem* qvItem = g.placed("Q", "QV470");
  SpeakerComponent* qv = qvItem->getSpeakerComponent();
  paramAt(qv, "nickname")->fromString(String("Front"), false);
  ASSERT_EQ(typeText(qv, 1), "Low Shelf");

  // The KR7 has the group's list; the QV has four kinds of its own, and
  // keeps what it had where it lacks the kind.
  struct Row {
    const char* group;
    const char* onQv;
    bool qvHasIt;
  } rows[] = {
      {"High Pass", "Hi Pass", true},   {"All Pass", "Hi Pass", false},   {"High Shelf", "Hi Shelf", true},
      {"Notch", "Hi Shelf", false},     {"Bell", "Parametric", true},     {"Band Pass", "Parametric", false},
      {"Low Shelf", "Low Shelf", true}, {"Low Pass", "Low Shelf", false},
  };
  for (const Row& r : rows) {
    setGroupType(g.group(), 1, r.group);
    deliverPosted();
    EXPECT_EQ(typeText(k7, 1), r.group);
    EXPECT_EQ(typeText(qv, 1), r.onQv) << r.group;
    EXPECT_EQ(g.group()->isBandApplied(0, qv), r.qvHasIt) << r.group;
    EXPECT_TRUE(g.group()->isBandApplied(0, k7)) << r.group;
  }
}

TEST(GroupSettings, ABandTheMemberCannotHaveIsHeldBackAndMarked) {
  GroupRoom g;
  SpeakerComponent* k7 = g.placed("K")->getSpeakerComponent();
  SpeakerNetworkItem* qvItem = g.placed("Q", "QV470");
  SpeakerComponent* qv = qvItem->getSpeakerComponent();
  paramAt(qv, "nickname")->fromString(String("Front"), false);
  GroupSettingsComponent* group = g.group();
  IParameter* marks = group->findParameter(CString(GroupSettingsComponent::kEqNotApplied));
  ASSERT_NE(marks, nullptr);

  // A drag of the group's bell to 231 Hz, +5 dB: the members' first
  // bands are of other kinds (the QV's a low shelf), the frequency brings
  // the type, and everything arrives as a bell by plain value.
  ASSERT_EQ(text(band(group, "eqtype", 1)), "Bell");
  band(k7, "eqtype", 1)->fromString(String("High Pass"), false);
  ASSERT_EQ(typeText(qv, 1), "Low Shelf");
  band(group, "eqgain", 1)->setValue(Variant(2.0), true);
  band(group, "eqfreq", 1)->setValue(Variant(231.0), true);
  band(group, "eqgain", 1)->setValue(Variant(5.0), true);
  deliverPosted();
  EXPECT_EQ(typeText(k7, 1), "Bell");
  for (SpeakerComponent* s : {k7, qv}) {
    EXPECT_NEAR(numberAt(s, bandPath("eqfreq", 1).c_str()), 231.0, 0.01);
    EXPECT_NEAR(numberAt(s, bandPath("eqgain", 1).c_str()), 5.0, 0.01);
  }
  EXPECT_EQ(typeText(qv, 1), "Parametric");
  EXPECT_EQ(text(marks), "");
  // A Q lies at another place of each member's range (the QV's ends at
  // 4): it goes as the plain value.
  band(group, "eqq", 2)->setValue(Variant(2.0), true);
  deliverPosted();
  EXPECT_NEAR(numberAt(k7, bandPath("eqq", 2).c_str()), 2.0, 0.001);
  EXPECT_NEAR(numberAt(qv, bandPath("eqq", 2).c_str()), 2.0, 0.001);

  // A notch: the QV keeps its bell, neither type nor values reach it.
  setGroupType(group, 1, "Notch");
  band(group, "eqfreq", 1)->setValue(Variant(500.0), true);
  band(group, "eqbandon", 1)->setValue(Variant(1), true);
  deliverPosted();
  EXPECT_EQ(typeText(k7, 1), "Notch");
  EXPECT_NEAR(numberAt(k7, bandPath("eqfreq", 1).c_str()), 500.0, 0.01);
  EXPECT_EQ(typeText(qv, 1), "Parametric");
  EXPECT_NEAR(numberAt(qv, bandPath("eqfreq", 1).c_str()), 231.0, 0.01);
  EXPECT_EQ(valueOf(band(qv, "eqbandon", 1)), 0);
  EXPECT_FALSE(group->isBandApplied(0, qv));
  EXPECT_TRUE(group->isBandApplied(0, k7));
  EXPECT_TRUE(group->isBandApplied(1, qv));
  EXPECT_EQ(text(marks), "Band 1 (Notch): Front");
  EXPECT_TRUE(marks->hasFlag(ParamFlags::kReadOnly));

  // Back to a kind the QV has: the values it missed follow the type.
  setGroupType(group, 1, "High Shelf");
  deliverPosted();
  EXPECT_EQ(typeText(qv, 1), "Hi Shelf");
  EXPECT_NEAR(numberAt(qv, bandPath("eqfreq", 1).c_str()), 500.0, 0.01);
  EXPECT_EQ(valueOf(band(qv, "eqbandon", 1)), 1);
  EXPECT_EQ(text(marks), "");

  // A member that leaves is no longer named; one that comes back online
  // in its position (as the venue brings it) is named again.
  setGroupType(group, 2, "Low Pass");
  deliverPosted();
  EXPECT_EQ(text(marks), "Band 2 (Low Pass): Front");
  ASSERT_TRUE(g.tops->removePosition(g.room->findPosition(String("Q"))));
  EXPECT_EQ(text(marks), "");
  auto back = makeObject<SpeakerPosition>();
  back->setSpeakerID(String("Q"));
  ASSERT_TRUE(g.tops->addPosition(back.get()));
  back->setSpeaker(qvItem, false);
  g.room->updateRoomState();
  deliverPosted();
  EXPECT_EQ(text(marks), "Band 2 (Low Pass): Front");
}

TEST(GroupSettings, JoiningLeavesTheBandTypesAsTheyWereWhereTheGroupMeansTheSame) {
  GroupRoom g;
  GroupSettingsComponent* group = g.group();
  // The group: a high shelf, a notch (no QV has one), a low shelf.
  setGroupType(group, 1, "High Shelf");
  setGroupType(group, 2, "Notch");
  band(group, "eqfreq", 2)->setValue(Variant(999.0), true);
  setGroupType(group, 3, "Low Shelf");
  deliverPosted();

  // A QV whose types are none of its defaults.
  SpeakerNetworkItem* item = g.live.add("Q", "QV470");
  SpeakerComponent* qv = item->getSpeakerComponent();
  paramAt(qv, "nickname")->fromString(String("Front"), false);
  const char* before[] = {"Hi Shelf", "Hi Pass", "Low Shelf"};
  for (int n = 1; n <= 3; ++n) {
    IParameter* type = band(qv, "eqtype", n);
    Variant def;
    type->getDefault(def);
    type->fromString(String(before[n - 1]), false);
    ASSERT_NE(valueOf(type), def.asInt64()) << n;
  }
  band(qv, "eqfreq", 2)->setValue(Variant(345.0), false);
  auto position = LiveSpeakers::place(item);
  (void)g.tops->addPosition(position.get());
  Alert::pushAnswer(0);
  g.room->attachSpeaker(position.get());
  EXPECT_EQ(text(group->findParameter(CString(GroupSettingsComponent::kEqNotApplied))), "Band 2 (Notch): Front");

  g.pass(GroupSettingsComponent::kApplyIntervalMs);  // the reset
  // As a device would after the reset.
  band(qv, "eqtype", 2)->fromString(String("Parametric"), false);
  band(qv, "eqfreq", 2)->setValue(Variant(120.0), false);
  g.pass(GroupSettingsComponent::kJoinStepMs + 1);  // the group's settings
  ASSERT_EQ(group->countPendingJobs(), 0);
  g.pass(DovrinEqComponent::kHoldTime + 1);  // the values the EQ held
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(typeText(qv, n), before[n - 1]) << n;
  EXPECT_NEAR(numberAt(qv, bandPath("eqfreq", 2).c_str()), 345.0, 0.01) << "its own band, not the group's";
  EXPECT_EQ(typeText(qv, 4), "Parametric") << "the group's bell";
}

// The group's other lists go by the text of their entries too: a member
// whose own list orders them otherwise takes the entry of the same text,
// and one that lacks it is left as it was.
TEST(GroupSettings, AContourReachesEachMemberAsItsEntryOfTheSameText) {
  GroupRoom g;
  SpeakerComponent* k7 = g.placed("K")->getSpeakerComponent();
  SpeakerComponent* qv = g.placed("Q", "QV470")->getSpeakerComponent();
  IParameter* contour = g.group()->findParameterByTag(GroupSettingsComponent::kContourTag);
  ASSERT_NE(contour, nullptr);
  std::vector<String> entries;
  for (int32_t v = 0; v < 3; ++v) {
    String entry;
    contour->valueToString(entry, Variant(v));
    entries.push_back(entry);
  }
  ASSERT_FALSE(entries[0].equals(entries[2]));
  // The QV's device names the group's third and first entries, in that
  // order, and one of its own.
  ASSERT_TRUE(ParamWireAccess::replaceEntries(paramAt(qv, "contour"), {entries[2], String("Own"), entries[0]}));
  paramAt(qv, "contour")->setValue(Variant(1), false);

  struct Row {
    int32_t group, onK7, onQv;
  } rows[] = {{2, 2, 0}, {0, 0, 2}, {1, 1, 2}};
  for (const Row& r : rows) {
    contour->setValue(Variant(r.group), true);
    deliverPosted();
    Variant v;
    EXPECT_EQ(paramAt(k7, "contour")->getValue(v).asInt(), r.onK7) << r.group;
    EXPECT_EQ(paramAt(qv, "contour")->getValue(v).asInt(), r.onQv) << r.group;
  }
}

namespace {

/// A KR7's state as its device sends it, as far as the first two EQ
/// bands go: the device's own four band types (the model lists eight) and
/// the types' display positions.
ObjectReference<MessageAttributes> eqTypeState(float type1, float type2) {
  auto sync = makeObject<MessageAttributes>("Synchronize");
  Attributes* block = sync.get();
  for (const char* name : {"line", "ch1", "eq"}) {
    auto children = makeObject<Attributes>(), child = makeObject<Attributes>();
    children->setObject(CString(name), child.get(), IAttributeList::kShare);
    block->setObject(CString("children"), children.get(), IAttributeList::kShare);
    block = child.get();  // the message holds it now
  }
  auto values = makeObject<Attributes>(), strings = makeObject<Attributes>();
  for (const char* name : {"eqtype1", "eqtype2"}) {
    auto entries = makeObject<AttributeQueue>();
    for (const char* entry : {"Hi Pass", "Low Shelf", "Hi Shelf", "Parametric"})
      entries->appendValue(Variant(String(entry)), IAttributeList::kNone);
    strings->setObject(CString(name), entries.get(), IAttributeList::kShare);
  }
  values->setAttribute(CString("eqtype1"), Variant(type1), IAttributeList::kNone);
  values->setAttribute(CString("eqtype2"), Variant(type2), IAttributeList::kNone);
  block->setObject(CString("values"), values.get(), IAttributeList::kShare);
  block->setObject(CString("strings"), strings.get(), IAttributeList::kShare);
  return sync;
}

}  // namespace

// A member whose device's state has not arrived yet holds the model's list
// and values, which say nothing of the device's: a band edited then reaches
// it by kind once the state is there, against the device's own entries,
// and one that left meanwhile gets nothing.
TEST(GroupSettings, ABandEditedBeforeAMembersStateReachesItByKindWhenTheStateArrives) {
  GroupRoom g;
  SpeakerNetworkItem* item = g.live.add("K", "KR7", false);
  SpeakerNetworkItem* leaving = g.live.add("L", "KR7", false);
  auto position = LiveSpeakers::place(item);
  (void)g.tops->addPosition(position.get());
  auto leavingPosition = LiveSpeakers::place(leaving);
  (void)g.tops->addPosition(leavingPosition.get());
  SpeakerComponent* k7 = item->getSpeakerComponent();
  GroupSettingsComponent* group = g.group();

  // A bell at 231 Hz on band 1 (the model's first entry, as the members
  // hold now) and a notch on band 2 (the model has one, the device not).
  ASSERT_EQ(text(band(group, "eqtype", 1)), "Bell");
  ASSERT_EQ(typeText(k7, 1), "Bell");
  band(group, "eqfreq", 1)->setValue(Variant(231.0), true);
  setGroupType(group, 2, "Notch");
  band(group, "eqfreq", 2)->setValue(Variant(500.0), true);
  deliverPosted();
  ASSERT_TRUE(g.tops->removePosition(leavingPosition.get()));

  // The devices hold a low shelf on band 1 and a hi shelf on band 2.
  LiveSpeakers::applyState(item, eqTypeState(1.0f / 3, 2.0f / 3).get());
  LiveSpeakers::applyState(leaving, eqTypeState(1.0f / 3, 2.0f / 3).get());
  deliverPosted();
  EXPECT_EQ(typeText(k7, 1), "Parametric");
  const std::vector<float> sent = g.live.sentPositions("line/ch1/eq/eqtype1");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FLOAT_EQ(sent.back(), 1.0f) << "the device's own bell";
  EXPECT_NEAR(numberAt(k7, bandPath("eqfreq", 1).c_str()), 231.0, 0.01);
  EXPECT_TRUE(group->isBandApplied(0, k7));
  EXPECT_EQ(typeText(leaving->getSpeakerComponent(), 1), "Low Shelf");
  // Nothing of the notch reaches the device, whose list lacks one; the
  // band is marked as for any member that lacks the kind.
  EXPECT_EQ(typeText(k7, 2), "Hi Shelf");
  EXPECT_TRUE(g.live.sentPositions("line/ch1/eq/eqtype2").empty());
  EXPECT_TRUE(g.live.sentPositions("line/ch1/eq/eqfreq2").empty());
  EXPECT_FALSE(group->isBandApplied(1, k7));
  String marks;
  group->findParameter(CString(GroupSettingsComponent::kEqNotApplied))->toString(marks);
  EXPECT_EQ(toUtf8(marks).rfind("Band 2 (Notch): ", 0), 0u) << toUtf8(marks);
}
