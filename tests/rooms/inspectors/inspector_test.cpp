// The inspectors without devices: the preset panel's parameters and
// commands, naming a new preset, the speaker inspector's focus and window,
// the group inspector's target, and the two resets.

#include <algorithm>

#include "appshell/commands/staticcommandlist.h"
#include "core/attributes/attributes.h"
#include "core/signals/message.h"
#include "params/components/commandmsg.h"
#include "platform/gui/alert.h"
#include "platform/gui/icommandtable.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/formwindows.h"
#include "remote/network/serverdescription.h"
#include "remote/protocol/messageattributes.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/inspectors/groupinspector.h"
#include "rooms/inspectors/speakerinspector.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "speakers/wifi/networksetupmanager.h"
#include "tests/appshell/listtesting.h"
#include "tests/remote/fakenetwork.h"
#include "tests/rooms/presettesting.h"

namespace {

// Sends one "File" command straight to the inspector, without the command table. With checkOnly it
// asks only whether the command is enabled; otherwise it runs it and returns whether it was
// handled. The two answers can differ: "Load Preset" without a speaker is enabled but not handled.
bool command(Inspector& inspector, const char* name, bool checkOnly = false) {
  CommandMsg msg{CString("File"), CString(name), nullptr, checkOnly};
  return inspector.interpretCommand(msg);
}

// A missing parameter reads as -1.0, which matches neither state of a switch, so an expectation of
// 0 or 1 fails instead of crashing.
double valueOf(Inspector& inspector, const char* name) {
  Variant v;
  IParameter* p = inspector.findParameter(CString(name));
  return p ? p->getValue(v).asDouble() : -1.0;
}

std::string textOf(Inspector& inspector, const char* name) {
  Variant v;
  IParameter* p = inspector.findParameter(CString(name));
  return p ? toUtf8(p->getValue(v).asString()) : "<none>";
}

/// The user commits text in the name box (return pressed).
void commitName(Inspector& inspector, const char* text) {
  // The lookup is not checked, so the inspector passed in must have the name box. What the commit
  // does depends on the name editor's state: while it is naming, the text is taken as the preset's
  // name; otherwise it is ignored.
  inspector.findParameter(CString(Inspector::kNewPresetNameParam))->setValue(Variant(String(text)), true);
}

// Counts exact matches in the script's log. SetUp() clears that log, so the number covers the
// running test only.
int countAsked(const std::string& entry) {
  const auto& asked = AnswerScript::instance().asked();
  return static_cast<int>(std::count(asked.begin(), asked.end(), entry));
}

// Gives each test its own speaker manager on a fake network, on top of the preset folders of
// PresetTest. Speakers come in through addSpeaker(), get their state through applyState() and are
// focused through select(), which an inspector hears after followNetwork().
class InspectorTest : public PresetTest {
 protected:
  // The answer script and the form windows are shared instances that outlive a test. A window left
  // open or an old log entry would falsify the isOpen() and countAsked() checks, so both are
  // emptied before the manager is made.
  void SetUp() override {
    PresetTest::SetUp();
    AnswerScript::instance().clear();
    FormWindows::instance().closeAll();
    manager = makeObject<SpeakerNetworkManager>(&network, &network);
  }
  void TearDown() override {
    // Goes from the last item down, since removing one moves those behind it. A test may have
    // dropped the manager already; the start index is then -1 and the loop does not run.
    for (int32_t i = manager ? manager->countSpeakerItems() - 1 : -1; i >= 0; --i)
      manager->removeItem(manager->getSpeakerItem(i));
    manager = nullptr;
    // Runs while the network and the base fixture still exist, so that nothing left over from the
    // removals is handled after they are gone.
    pump();
    PresetTest::TearDown();
  }
  /// A speaker listed by the manager; its device's state (an empty
  /// "Synchronize") is applied unless withState is false.
  SpeakerNetworkItem* addSpeaker(const char* model, const char* serial, bool withState = true) {
    // Describes the speaker as the network would report it. The serial becomes the identifier, and
    // by it the finished item is found again below.
    auto d = makeObject<ServerDescription>();
    d->deviceType = String("SPK");
    d->name = String(model);
    d->identifier = String(serial);
    // Counts up before use, so the first speaker of a test gets 0x2001 and no two share an id.
    d->serverId = ++nextServerId;
    d->address = String("127.0.0.1");
    manager->addServer(d.get());
    // The item is looked up only after the queue has been worked off. The result can be null,
    // which callers assert before they use it.
    pump();
    SpeakerNetworkItem* item = manager->findItemBySpeakerId(String(serial));
    if (item && withState) applyState(item);
    return item;
  }
  static void applyState(SpeakerNetworkItem* item) {
    // Even an empty message counts as the arrival of the state: it changes no value by itself but
    // releases work that waited for it, such as a preset loaded earlier.
    item->getSpeakerRoot()->applySyncData(makeObject<MessageAttributes>("Synchronize").get());
  }
  static void select(SpeakerNetworkItem* item, bool on) {
    // Pumps at once, so the caller can check the inspector's focus on the next line.
    item->setSelected(on, true);
    pump();
  }

  // Declared before the manager, which is built on its address: members are destroyed in reverse
  // order, so the network goes last.
  FakeNetwork network;
  ObjectReference<SpeakerNetworkManager> manager;
  int32_t nextServerId = 0x2000;
};

}  // namespace

// Pins the panel's outside contract: the order, names and tags of the parameters, and for each
// command whether it is enabled and whether it is handled. A new parameter or a changed order has
// to be entered in the table here.
TEST_F(InspectorTest, ThePresetPanelsParametersAndCommands) {
  auto inspector = makeObject<SpeakerInspector>();
  struct Row {
    const char* name;
    // 0 means that the tag is not compared, only the name and the position.
    int32_t tag;
  } rows[] = {{"savePreset", 0},  {"loadPreset", 0},         {"deletePreset", 0},
              {"okPreset", 0},    {"cancelPreset", 0},       {"resetEQ", 0},
              {"resetNotch", 0},  {"newPresetName", 100},    {"showPresetEdit", 101},
              {"showNotch", 106}, {"saveDevPreset", 0},      {"loadDevPreset", 0},
              {"okDevPreset", 0}, {"showSpeakerProps", 104}, {"closeEditor", 105}};
  // Has to be an assertion: the loop indexes rows by the parameter's position and would run past
  // its end if there were more parameters than rows.
  ASSERT_EQ(inspector->countParameters(), static_cast<int32_t>(std::size(rows)));
  for (int32_t i = 0; i < inspector->countParameters(); ++i) {
    IParameter* p = inspector->getParameterAt(i);
    EXPECT_EQ(std::string(p->getName().str()), rows[i].name);
    if (rows[i].tag) {
      EXPECT_EQ(p->getTag(), rows[i].tag) << rows[i].name;
    }
  }
  EXPECT_TRUE(inspector->findParameter(CString(Inspector::kNewPresetNameParam))->hasFlag(ParamFlags::kSignalAlways));
  EXPECT_NE(inspector->getObject(CString("presetsList"), UID()), nullptr);
  EXPECT_NE(inspector->getObject(CString("speakerDevPresetsList"), UID()), nullptr);
  EXPECT_TRUE(inspector->checkCommandCategory(CString("File")));
  EXPECT_FALSE(inspector->checkCommandCategory(CString("Edit")));

  // Every button is enabled; without a speaker the loads and resets are not
  // handled, "Delete Preset" never is, the developer commands always are.
  for (const char* name : {"Save Preset", "Load Preset", "Delete Preset", "Ok Preset", "Cancel Preset", "Reset EQ",
                           "Reset Notch", "Save Dev Preset", "Load Dev Preset", "Ok Dev Preset"})
    EXPECT_TRUE(command(*inspector, name, true)) << name;
  for (const char* name : {"Load Preset", "Reset EQ", "Reset Notch", "Delete Preset"})
    EXPECT_FALSE(command(*inspector, name)) << name;
  // "Ok Preset" and "Cancel Preset" count as handled even though no name is being edited here.
  for (const char* name : {"Ok Preset", "Cancel Preset", "Save Dev Preset", "Load Dev Preset", "Ok Dev Preset"})
    EXPECT_TRUE(command(*inspector, name)) << name;
  // The category fits but the name is only the beginning of "Save Preset": command names have to
  // match in full.
  EXPECT_FALSE(command(*inspector, "Save"));

  // The group inspector has the panel without the developer rows.
  auto group = makeObject<GroupInspector>();
  // Asked with checkOnly, which for the speaker inspector above was true: here the command is not
  // even enabled.
  EXPECT_FALSE(command(*group, "Save Dev Preset", true));
  EXPECT_EQ(group->findParameter(CString("showSpeakerProps")), nullptr);
}

// Walks the name editor through its states: "Save Preset" proposes a name and starts naming, then
// a commit or "Ok Preset" saves, while "Cancel Preset" or an empty name ends it without a file.
// The preset folder is compared after the steps.
TEST_F(InspectorTest, NamingANewPresetSavesItUnderTheCommittedName) {
  auto room = makeObject<SpeakerRoom>();
  auto inspector = makeObject<GroupInspector>();
  // A speaker preset as a control: the group inspector must neither list nor touch it, as the last
  // two checks show.
  write(folder("spk") + "/Speaker.spk", "{}");

  // Without a room a commit saves nothing and the editor stays open.
  EXPECT_TRUE(command(*inspector, "Save Preset"));
  commitName(*inspector, "Nowhere");
  EXPECT_EQ(inspector->getNameEditor().getState(), PresetNameEditor::kNaming);
  EXPECT_TRUE(filesIn(folder("group")).empty());

  inspector->setInspectedRoom(room.get());
  pump();
  // Attached before the button is pressed, because the recorder only counts what is sent from then
  // on.
  MessageRecorder focus(*unknownCast<Object>(inspector->findParameter(CString(Inspector::kNewPresetNameParam))));
  // The button runs the command through its parameter.
  inspector->findParameter(CString(Inspector::kSavePreset))->setValue(Variant(1), true);
  pump();
  EXPECT_DOUBLE_EQ(valueOf(*inspector, "showPresetEdit"), 1.0);
  EXPECT_EQ(textOf(*inspector, Inspector::kNewPresetNameParam), "My Speaker Group");
  EXPECT_EQ(focus.count("requestFocus"), 1);
  EXPECT_TRUE(filesIn(folder("group")).empty());  // proposing saves nothing

  // The committed text replaces the proposal, so the only file is Front.group and the name "My
  // Speaker Group" stays free for the next step.
  commitName(*inspector, "Front");
  EXPECT_DOUBLE_EQ(valueOf(*inspector, "showPresetEdit"), 0.0);
  EXPECT_EQ(inspector->getNameEditor().getState(), PresetNameEditor::kIdle);
  EXPECT_EQ(filesIn(folder("group")), (std::vector<std::string>{"Front.group"}));

  // "Ok Preset" takes the proposal as it stands; the next proposal is free.
  EXPECT_TRUE(command(*inspector, "Save Preset"));
  EXPECT_TRUE(command(*inspector, "Ok Preset"));
  EXPECT_TRUE(command(*inspector, "Save Preset"));
  // "Ok Preset" has just saved "My Speaker Group", so the same proposal would now collide and gets
  // a number.
  EXPECT_EQ(textOf(*inspector, Inspector::kNewPresetNameParam), "My Speaker Group (1)");

  // Cancel, and an empty name, save nothing and close the editor.
  EXPECT_TRUE(command(*inspector, "Cancel Preset"));
  EXPECT_DOUBLE_EQ(valueOf(*inspector, "showPresetEdit"), 0.0);
  commitName(*inspector, "After cancel");  // not naming any more
  EXPECT_TRUE(command(*inspector, "Save Preset"));
  commitName(*inspector, "");
  EXPECT_DOUBLE_EQ(valueOf(*inspector, "showPresetEdit"), 0.0);
  // The whole list is compared, so it also proves that "Nowhere", "After cancel" and the numbered
  // proposal were never written.
  EXPECT_EQ(filesIn(folder("group")), (std::vector<std::string>{"Front.group", "My Speaker Group.group"}));
  EXPECT_EQ(filesIn(folder("spk")), (std::vector<std::string>{"Speaker.spk"}));
  EXPECT_EQ(inspector->getPresetList().getItemCount(), 2);
}

// Follows the focus through its whole life: gained by selection, kept on deselection, lost when
// the speaker or the list goes. The recorder's counts are running totals, so a step added in
// between shifts the numbers expected after it.
TEST_F(InspectorTest, TheSpeakerInspectorFollowsTheSelectionAndLetsGoOfARemovedSpeaker) {
  auto inspector = makeObject<SpeakerInspector>();
  inspector->followNetwork(manager.get());
  SpeakerNetworkItem* a = addSpeaker("KR7", "A-1");
  SpeakerNetworkItem* b = addSpeaker("KR7", "B-2");
  ASSERT_TRUE(a && b);
  // Created after both speakers were added, so the counts start with the first selection.
  MessageRecorder heard(*inspector);
  Variant has;

  select(a, true);
  EXPECT_EQ(inspector->getFocusItem(), a);
  EXPECT_EQ(heard.count("propertyChanged"), 1);
  EXPECT_EQ(inspector->findChild(String("focusItem")), a);
  EXPECT_EQ(inspector->getInspectedComponent(), a->getSpeakerComponent());
  ASSERT_TRUE(inspector->getProperty(has, CString("hasSpeaker")));
  EXPECT_TRUE(has.asBool());
  select(a, true);  // the focused speaker again: nothing
  EXPECT_EQ(heard.count("propertyChanged"), 1);

  select(b, true);
  EXPECT_EQ(inspector->getFocusItem(), b);
  EXPECT_EQ(heard.count("propertyChanged"), 2);
  select(b, false);  // deselected: still shown
  EXPECT_EQ(inspector->getFocusItem(), b);

  // The window opens once and reports each change.
  IParameter* show = inspector->findParameterByTag(SpeakerInspector::kShowSpeakerProps);
  show->setValue(Variant(1), true);
  show->setValue(Variant(1), true);
  EXPECT_TRUE(FormWindows::instance().isOpen(SpeakerInspector::kForm));
  // The switch was set to 1 twice, yet the window was requested once and one "SpeakerProps" was
  // sent.
  EXPECT_EQ(countAsked("openWindow: Inspector"), 1);
  EXPECT_EQ(heard.count("SpeakerProps"), 1);
  // Closing goes through another parameter than opening, and it must also put the switch back to
  // 0; otherwise the next 1 would find the switch already on.
  inspector->findParameterByTag(SpeakerInspector::kCloseEditor)->setValue(Variant(1), true);
  EXPECT_FALSE(FormWindows::instance().isOpen(SpeakerInspector::kForm));
  EXPECT_DOUBLE_EQ(valueOf(*inspector, "showSpeakerProps"), 0.0);
  EXPECT_EQ(heard.count("SpeakerProps"), 2);

  // The focused speaker leaves the list: the focus goes before the item
  // does, and the window closes.
  show->setValue(Variant(1), true);
  // From here on b may be freed and must not be used.
  manager->removeItem(b);
  pump();
  EXPECT_EQ(inspector->getFocusItem(), nullptr);
  EXPECT_EQ(inspector->getInspectedComponent(), nullptr);
  EXPECT_EQ(inspector->findChild(String("focusItem")), nullptr);
  EXPECT_FALSE(FormWindows::instance().isOpen(SpeakerInspector::kForm));
  EXPECT_DOUBLE_EQ(valueOf(*inspector, "showSpeakerProps"), 0.0);
  // The third change is the loss of the focus; the first two were the selections of a and b.
  // Opening and closing the window does not count as one.
  EXPECT_EQ(heard.count("propertyChanged"), 3);
  ASSERT_TRUE(inspector->getProperty(has, CString("hasSpeaker")));
  EXPECT_FALSE(has.asBool());
  EXPECT_FALSE(command(*inspector, "Reset EQ"));

  // Another speaker leaving leaves the focus alone.
  select(a, true);
  SpeakerNetworkItem* c = addSpeaker("KR7", "C-3");
  manager->removeItem(c);
  EXPECT_EQ(inspector->getFocusItem(), a);

  // A list that goes takes its items with it: the focus goes first.
  manager = nullptr;
  // Checked without a pump: the focus must be gone by the time the list is, not when a queued
  // message arrives. The pointer a is no longer usable either.
  EXPECT_EQ(inspector->getFocusItem(), nullptr);
  EXPECT_EQ(inspector->getInspectedComponent(), nullptr);
}

// A speaker freed without the list's word (a list that skipped "itemRemoved")
// leaves no dangling focus: the inspector reads as having none.
TEST_F(InspectorTest, AFocusItemFreedUnannouncedReadsAsNone) {
  auto inspector = makeObject<SpeakerInspector>();
  auto d = makeObject<ServerDescription>();
  d->deviceType = String("SPK");
  d->name = String("KR7");
  d->identifier = String("LOOSE-1");
  d->serverId = ++nextServerId;
  // Made outside any manager, and the inspector follows none, so nobody can announce the end of
  // this item.
  auto item = makeObject<SpeakerNetworkItem>(d.get(), &network, &network);
  inspector->setFocusItem(item.get());
  ASSERT_EQ(inspector->getFocusItem(), item.get());
  // Drops the only reference the test holds. If the inspector counted one of its own, the item
  // would live on and the next check would fail.
  item = nullptr;
  // No pump in between: the getter itself has to notice that the item is gone.
  EXPECT_EQ(inspector->getFocusItem(), nullptr);
  EXPECT_EQ(inspector->getInspectedComponent(), nullptr);
  EXPECT_EQ(inspector->findChild(String("focusItem")), nullptr);
  Variant has;
  ASSERT_TRUE(inspector->getProperty(has, CString("hasSpeaker")));
  EXPECT_FALSE(has.asBool());
  EXPECT_FALSE(command(*inspector, "Reset EQ"));
}

// Besides the switch from room to room, this checks ownership: the group settings belong to the
// room, so the inspector has to keep the room alive for as long as it shows them.
TEST_F(InspectorTest, TheGroupInspectorShowsTheActiveRoomsGroupSettingsAndHoldsTheRoom) {
  auto inspector = makeObject<GroupInspector>();
  EXPECT_EQ(inspector->findChild(String("focusItem")), nullptr);
  EXPECT_FALSE(command(*inspector, "Load Preset"));
  EXPECT_FALSE(command(*inspector, "Reset EQ"));
  EXPECT_FALSE(command(*inspector, "Reset Notch"));

  auto first = makeObject<SpeakerRoom>();
  auto second = makeObject<SpeakerRoom>();
  inspector->setInspectedRoom(first.get());
  EXPECT_EQ(inspector->findChild(String("focusItem")), first->getGroupSettings());
  EXPECT_EQ(inspector->getInspectedComponent(), first->getGroupSettings());
  inspector->setInspectedRoom(second.get());
  EXPECT_EQ(inspector->findChild(String("focusItem")), second->getGroupSettings());
  EXPECT_EQ(inspector->getInspectedComponent(), second->getGroupSettings());

  // The venue lets go of the room (its last room closed, another venue
  // loaded): what the inspector shows is still there.
  GroupSettingsComponent* settings = second->getGroupSettings();
  // Leaves the inspector as the holder of the second room. The plain pointer settings stays valid
  // only through that.
  second = nullptr;
  first = nullptr;
  // Asserted before the reset, which works on this object.
  ASSERT_EQ(inspector->getInspectedComponent(), settings);
  EXPECT_TRUE(command(*inspector, "Reset EQ"));
  EXPECT_EQ(inspector->findChild(String("focusItem")), settings);
  (void)inspector->terminate();
  // terminate() lets go of the room, so settings must not be used after it.
  EXPECT_EQ(inspector->getInspectedRoom(), nullptr);
}

// Each block is moved away from its defaults first, then reset separately, so the test also sees
// whether one reset reaches into the other's block.
TEST_F(InspectorTest, ResetEqAndResetNotchSetTheirBlocksToTheDefaults) {
  auto inspector = makeObject<SpeakerInspector>();
  inspector->followNetwork(manager.get());
  SpeakerNetworkItem* item = addSpeaker("QV410", "Q-1");
  ASSERT_NE(item, nullptr);
  select(item, true);
  SpeakerComponent* qv = inspector->getInspectedComponent();
  ASSERT_NE(qv, nullptr);
  auto at = [&](const char* path) { return qv->findParameterByPath(CString(path)); };
  auto number = [&](const char* path) {
    Variant v;
    // -1000 lies far from each value expected here, so a path that is not found fails the
    // comparison.
    return at(path) ? at(path)->getValue(v).asDouble() : -1000.0;
  };
  // The writes below use the looked-up parameters unchecked, so a missing path has to end the test
  // here.
  for (const char* path : {"remote_peq_on", "line/ch1/eq/eqgain1", "line/ch1/notch/notchgain1"})
    ASSERT_NE(at(path), nullptr) << path;
  at("remote_peq_on")->setValue(Variant(0), true);
  at("line/ch1/eq/eqgain1")->setValue(Variant(5.0), true);
  at("line/ch1/notch/notchgain1")->setValue(Variant(-5.0), true);

  EXPECT_TRUE(command(*inspector, "Reset EQ"));
  // The reset covers the EQ's main switch as well: its default is on, and it was set to 0 above.
  EXPECT_DOUBLE_EQ(number("remote_peq_on"), 1.0);
  EXPECT_DOUBLE_EQ(number("line/ch1/eq/eqgain1"), 0.0);
  // Still -5: the notch block waits for its own command.
  EXPECT_DOUBLE_EQ(number("line/ch1/notch/notchgain1"), -5.0);
  EXPECT_TRUE(command(*inspector, "Reset Notch"));
  EXPECT_DOUBLE_EQ(number("line/ch1/notch/notchgain1"), 0.0);
}

TEST_F(InspectorTest, AnUnreadablePresetIsReportedAndChangesNothing) {
  auto inspector = makeObject<SpeakerInspector>();
  inspector->followNetwork(manager.get());
  SpeakerNetworkItem* item = addSpeaker("KR7", "K-1");
  select(item, true);
  IParameter* volume = item->getSpeakerComponent()->findParameterByPath(CString("line/ch1/volume"));
  volume->setValue(Variant(-6.0), true);
  // The JSON breaks off after the key, so reading fails as a whole. The file is written behind the
  // list's back, hence the rescan before it can be selected.
  write(folder() + "/Broken.spk", "{\"line\": {\"ch1\": {\"volume\": ");
  inspector->getPresetList().rescan();
  PresetView view(inspector->getPresetList());
  EXPECT_FALSE(command(*inspector, "Load Preset"));  // nothing selected
  ASSERT_TRUE(view.select(inspector->getPresetList(), "Broken"));
  EXPECT_FALSE(command(*inspector, "Load Preset"));
  // The alert has to name the preset, so that the user knows which file is meant.
  EXPECT_NE(Alert::lastText().find(u"Broken"), std::u16string::npos);
  Variant v;
  EXPECT_DOUBLE_EQ(volume->getValue(v).asDouble(), -6.0);
}

TEST_F(InspectorTest, APresetLoadedBeforeTheSpeakersStateIsReadAndAppliedOnceItArrives) {
  auto inspector = makeObject<SpeakerInspector>();
  inspector->followNetwork(manager.get());
  // Added without its state, so the speaker is listed and selectable, but a load has to wait.
  SpeakerNetworkItem* item = addSpeaker("KR7", "K-1", false);
  select(item, true);
  IParameter* volume = item->getSpeakerComponent()->findParameterByPath(CString("line/ch1/volume"));
  volume->setValue(Variant(-6.0), false);
  write(folder() + "/Quiet.spk", "{\"line\": {\"ch1\": {\"volume\": -12}}}");
  inspector->getPresetList().rescan();
  PresetView view(inspector->getPresetList());
  ASSERT_TRUE(view.select(inspector->getPresetList(), "Quiet"));
  // Handled means accepted here: the command returns true although no value has changed yet.
  EXPECT_TRUE(command(*inspector, "Load Preset"));
  Variant v;
  EXPECT_DOUBLE_EQ(volume->getValue(v).asDouble(), -6.0);
  applyState(item);
  // The volume goes from -6 to -12 with the state, without a second load command.
  EXPECT_DOUBLE_EQ(volume->getValue(v).asDouble(), -12.0);
}

TEST_F(InspectorTest, TheVenueActivatingARoomGivesTheGroupInspectorItsTargetAndClosingItLeavesNoDanglingRoom) {
  auto venue = makeObject<Venue>();
  ASSERT_EQ(venue->initialize(nullptr), kResultOk);
  venue->resetToDefaults();
  // Clears what the defaults may have brought, so the venue starts with just the two rooms made
  // below.
  venue->closeAllRooms();
  SpeakerRoom* rooms[2] = {};
  // The loop variable refers to the array's slots, so the assignment at its end fills them.
  for (SpeakerRoom*& room : rooms) {
    auto made = makeObject<SpeakerRoom>();
    made->resetGroups();
    ASSERT_TRUE(venue->addRoom(made.get()));
    // A plain pointer is enough: the venue holds the room after addRoom(), until closeAllRooms()
    // below.
    room = made.get();
  }
  // The shared inspector is the one that activating a room updates, so a locally made one would
  // not do for this test.
  GroupInspector* inspector = GroupInspector::instance();
  venue->setActiveRoom(rooms[1]);
  EXPECT_EQ(inspector->getInspectedComponent(), rooms[1]->getGroupSettings());
  venue->setActiveRoom(rooms[0]);
  EXPECT_EQ(inspector->getInspectedComponent(), rooms[0]->getGroupSettings());

  // The venue closes every room: the inspector's target is still a live one.
  venue->closeAllRooms();
  pump();
  // Compared with null only: after the closing, the pointers in rooms may be dangling. The reset
  // that follows shows that the target can still be worked with.
  EXPECT_NE(inspector->getInspectedComponent(), nullptr);
  EXPECT_TRUE(command(*inspector, "Reset EQ"));
  (void)venue->terminate();
  // The shared inspector outlives this test, so its room has to be released by hand.
  inspector->setInspectedRoom(nullptr);
}

// Saves one preset per speaker family and writes one without a family, then loads all three into
// the KR7. Only the foreign one may ask, and its answer decides whether anything changes.
TEST_F(InspectorTest, AnotherFamilysPresetLoadsOnlyWhenTheUserAgrees) {
  auto inspector = makeObject<SpeakerInspector>();
  inspector->followNetwork(manager.get());
  SpeakerNetworkItem* qv = addSpeaker("QV410", "Q-1");
  SpeakerNetworkItem* k7 = addSpeaker("KR7", "K-1");
  ASSERT_TRUE(qv && k7);
  auto number = [](SpeakerNetworkItem* item, const char* path) {
    Variant v;
    IParameter* p = item->getSpeakerComponent()->findParameterByPath(CString(path));
    return p ? p->getValue(v).asDouble() : -1000.0;
  };
  // Unlike number, this does not check the lookup, so the path must exist on the speaker.
  auto set = [](SpeakerNetworkItem* item, const char* path, double value) {
    item->getSpeakerComponent()->findParameterByPath(CString(path))->setValue(Variant(value), true);
  };
  // Until a load asks, the alert run last is this one.
  auto markAlerts = [] {
    // Runs a harmless alert with the text "-". If that is still the last text after a load, the
    // load asked nothing.
    ObjectReference<IAlert> alert = createAlert();
    alert->setMessage(u"-", AlertKind::kInformation);
    (void)alert->run();
  };
  // No device reports a model here, so it is set by hand. The question has to name it later.
  qv->getSpeakerComponent()->findParameter(CString("model"))->setValue(Variant(String("QV410")), false);
  select(qv, true);
  set(qv, "line/ch1/volume", -6.0);
  ASSERT_TRUE(command(*inspector, "Save Preset"));
  commitName(*inspector, "Club");
  select(qv, false);
  select(k7, true);
  ASSERT_EQ(inspector->getInspectedComponent(), k7->getSpeakerComponent());
  ASSERT_TRUE(command(*inspector, "Save Preset"));
  // Saved with the KR7's volume still untouched, which is why loading "Hall" brings 0 further
  // down.
  commitName(*inspector, "Hall");
  // Holds a volume but no model, so its family is unknown.
  write(folder() + "/Old.spk", R"({"line": {"ch1": {"volume": -3}}})");
  inspector->getPresetList().rescan();
  PresetListModel& presets = inspector->getPresetList();
  // Row 2 is the heading. The two presets that fit or have no known family stand above it in rows
  // 0 and 1, and "Club" follows in row 3.
  EXPECT_EQ(titleAt(presets, 2), "Other speaker families");
  EXPECT_TRUE(presets.isOtherFamily(3));
  PresetView view(presets);

  // A K7 preset and one of unknown family load without a question.
  set(k7, "line/ch1/volume", -20.0);
  markAlerts();
  ASSERT_TRUE(view.select(presets, "Old"));
  EXPECT_TRUE(command(*inspector, "Load Preset"));
  EXPECT_DOUBLE_EQ(number(k7, "line/ch1/volume"), -3.0);
  ASSERT_TRUE(view.select(presets, "Hall"));
  EXPECT_TRUE(command(*inspector, "Load Preset"));
  EXPECT_DOUBLE_EQ(number(k7, "line/ch1/volume"), 0.0);
  EXPECT_EQ(Alert::lastText(), u"-");

  // The QV preset asks, naming how many settings it would leave.
  Url file;
  auto document = makeObject<Attributes>();
  ASSERT_TRUE(presets.getPresetFile(String("Club"), file) && PresetListModel::readDocument(file, *document));
  // Computed with the list's own count instead of a fixed number, so the test survives new
  // parameters in either model.
  const int32_t defaulted = presets.countLacking(*k7->getSpeakerComponent(), *document);
  // At 0 there would be nothing to warn of, and the check of the number in the question would
  // prove little.
  EXPECT_GT(defaulted, 0);
  set(k7, "line/ch1/volume", -20.0);
  set(k7, "line/ch1/comp/on", 1.0);
  ASSERT_TRUE(view.select(presets, "Club"));
  // Empties the queue first, so the answer pushed next is the one the question takes: 1 declines,
  // 0 agrees.
  Alert::clearAnswers();
  Alert::pushAnswer(1);
  // True although the user declines: the command was handled, only the preset was not applied.
  EXPECT_TRUE(command(*inspector, "Load Preset"));
  const std::u16string asked = Alert::lastText();
  EXPECT_NE(asked.find(u"QV410"), std::u16string::npos);
  const std::string count = std::to_string(defaulted) + " settings";
  // The count is plain ASCII, so copying it character by character gives the same text in UTF-16.
  EXPECT_NE(asked.find(std::u16string(count.begin(), count.end())), std::u16string::npos);
  // Neither the volume nor the compressor switch has moved from the values set before the
  // question.
  EXPECT_DOUBLE_EQ(number(k7, "line/ch1/volume"), -20.0);
  EXPECT_DOUBLE_EQ(number(k7, "line/ch1/comp/on"), 1.0);

  Alert::pushAnswer(0);
  EXPECT_TRUE(command(*inspector, "Load Preset"));
  // -6 is the volume the QV410 had when "Club" was saved.
  EXPECT_DOUBLE_EQ(number(k7, "line/ch1/volume"), -6.0);
  EXPECT_DOUBLE_EQ(number(k7, "line/ch1/comp/on"), 1.0);  // a K7 setting the QV has not: as it was
  Alert::clearAnswers();
}

// The key editor offers what a person can run from a key: the answers of
// a question or a form's own steps (a preset name's OK, the Wi-Fi form's
// Join, a venue's delete confirmation) are only the form's buttons, and
// their owners still take them from their buttons.
TEST(StepCommands, TheKeyEditorListsTheCommandsAPersonCanRunButNoFormsStep) {
  // The table is filled by these calls, so they come before any lookup. The rows expected to be
  // listed also prove that the registration took place.
  Inspector::registerCommands();
  VenueHistoryItem::registerCommands();
  NetworkSetupManager::registerCommands();
  StaticCommandList::registerCommands();
  const struct {
    const char* category;
    const char* name;
    bool listed;
  } rows[] = {
      {"File", "Save Preset", true},    {"File", "Load Preset", true},     {"File", "Reset EQ", true},
      {"File", "Ok Preset", false},     {"File", "Cancel Preset", false},  {"File", "DeleteCancel", false},
      {"File", "DeleteConfirm", false}, {"File", "CancelNewVenue", false},
  };
  // findCommand() returns null for a name the table does not offer, so each row compares presence
  // with its listed flag.
  for (const auto& r : rows)
    EXPECT_EQ(GetCommandTable()->findCommand(r.category, r.name) != nullptr, r.listed) << r.name;
  // These belong to a category of their own, and neither of the two may be offered.
  for (const char* name : {"Join", "Cancel"})
    EXPECT_EQ(GetCommandTable()->findCommand("NetworkSetupManager", name), nullptr) << name;
}
