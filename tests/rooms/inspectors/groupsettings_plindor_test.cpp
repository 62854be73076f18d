// A room's group settings against real plindor processes on discovery ports
// of their own: the speaker list of this process finds four simulated
// speakers (each model has its own serial), two of them share a group, and
// what the group's EQ is set to is read back from each device by a second
// client of its own. A third speaker joins once the user agreed and holds
// the group's settings afterwards; a fourth leaves between the reset and the
// load, and the cancelled job leaves it alone. A QV and a KR7 take a group
// band by the meaning of its type, whatever their lists hold.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/alert.h"
#include "platform/gui/loop/runloop.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "remote/network/networkitemcollection.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/speakerroomeditor.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/eq/eqbandkind.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/rooms/plindortesting.h"
#include "tests/rooms/roomstesting.h"
#include "tests/support/freeports.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr const char* kGain = "line/ch1/eq/eqgain1";

class GroupSettingsPlindor : public ::testing::Test {
 protected:
  void SetUp() override {
    portBase = freePortRange(47400, 300, 12);
    ASSERT_NE(portBase, 0);
    network = std::make_unique<NetworkManager>(plindorNetworkSettings(portBase));
    readerNetwork = std::make_unique<NetworkManager>(plindorNetworkSettings(portBase));
  }
  void TearDown() override {
    fixture.reset();
    for (SpeakerNetworkManager* m : {manager.get(), reader.get()})
      if (m) m->stopDiscovery();
    manager.reset();
    reader.reset();
    deliverPosted();
  }

  std::unique_ptr<PlindorProcess> startPlindor(const char* model) {
    return ::startPlindor(home.path() + "/" + model, model, portBase);
  }
  bool loopUntil(const std::function<bool()>& done, int timeoutMs) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }
  SpeakerNetworkItem* item(const char* serial) {
    return manager ? manager->findItemBySpeakerId(String(serial)) : nullptr;
  }
  /// The second client's mirror of the same device.
  SpeakerComponent* readBack(SpeakerNetworkItem* it) {
    SpeakerNetworkItem* other = reader ? reader->findItemBySpeakerId(it->getSpeakerId()) : nullptr;
    return other ? other->getSpeakerComponent() : nullptr;
  }
  /// The device holds value at path (kGain unless named), read by the
  /// second client.
  bool deviceHolds(SpeakerNetworkItem* it, double value, const char* path = kGain, double tolerance = 0.01) {
    return loopUntil([&] { return std::fabs(numberAt(readBack(it), path) - value) < tolerance; }, kPlindorValueTimeout);
  }
  /// Both lists of this process and of the second client list every one of
  /// serials, subscribed and synchronized (the device reported its model).
  bool allSynchronized(std::initializer_list<const char*> serials) {
    auto synchronized = [&](SpeakerNetworkManager* m, const char* serial) {
      SpeakerNetworkItem* it = m->findItemBySpeakerId(String(serial));
      if (!it || !it->getSpeakerComponent()) return false;
      IParameter* gain = it->getSpeakerComponent()->findParameterByPath(CString(kGain));
      return gain && gain->isEnabled() && it->getSpeakerRoot()->isLinkOpen() &&
             !it->getSpeakerRoot()->isSynchronizing();
    };
    return loopUntil(
        [&] {
          for (const char* serial : serials)
            if (!synchronized(manager.get(), serial) || !synchronized(reader.get(), serial)) return false;
          return true;
        },
        kPlindorStartTimeout);
  }
  void startLists() {
    manager = makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
    manager->startDiscovery();
    reader = makeObject<SpeakerNetworkManager>(readerNetwork.get(), &readerNetwork->getFileTransferManager());
    reader->startDiscovery();
  }

  TestHome home{"dovrin-rooms-e2e"};
  uint16_t portBase = 0;
  std::unique_ptr<NetworkManager> network;
  std::unique_ptr<NetworkManager> readerNetwork;
  /// The speaker list of this process, and that of a second client that
  /// reads back what the devices hold.
  ObjectReference<SpeakerNetworkManager> manager, reader;
  std::unique_ptr<RoomsFixture> fixture = std::make_unique<RoomsFixture>();
};

}  // namespace

TEST_F(GroupSettingsPlindor, TheGroupsEqReachesEveryDeviceAndAJoiningSpeakerTakesIt) {
  struct Device {
    const char* model;
    const char* serial;
  } devices[] = {{"KR7", "444444444"}, {"QV410", "123456789"}, {"QV470", "987654321"}, {"QV490", "555555555"}};
  std::vector<std::unique_ptr<PlindorProcess>> plindors;
  for (const Device& d : devices) plindors.push_back(startPlindor(d.model));
  startLists();
  ASSERT_TRUE(allSynchronized({"444444444", "123456789", "987654321", "555555555"}));

  auto room = makeObject<SpeakerRoom>();
  room->resetGroups();
  fixture->venue.rooms.emplace_back(room.get());
  auto* tops = static_cast<SpeakerGroup*>(room->getGroups().at(0));
  for (const char* serial : {"444444444", "123456789"}) {
    auto p = makeObject<SpeakerPosition>();
    p->setSpeaker(item(serial), false);
    ASSERT_TRUE(tops->addPosition(p.get()));
  }

  // A group EQ edit reaches both devices.
  IParameter* groupGain = room->getGroupSettings()->findParameterByPath(CString(kGain));
  ASSERT_NE(groupGain, nullptr);
  groupGain->setValue(Variant(4.5), true);
  EXPECT_TRUE(deviceHolds(item("444444444"), 4.5));
  EXPECT_TRUE(deviceHolds(item("123456789"), 4.5));

  // A third speaker joins after the user agreed: reset, then the group's
  // settings. A fourth joins and leaves between the two steps.
  IParameter* joiningGain = item("987654321")->getSpeakerComponent()->findParameterByPath(CString(kGain));
  joiningGain->setValue(Variant(-7.0), true);
  IParameter* leavingGain = item("555555555")->getSpeakerComponent()->findParameterByPath(CString(kGain));
  leavingGain->setValue(Variant(-2.0), true);
  ASSERT_TRUE(deviceHolds(item("987654321"), -7.0));
  ASSERT_TRUE(deviceHolds(item("555555555"), -2.0));

  SpeakerRoomEditor editor(room.get());
  auto joining = makeObject<SpeakerPosition>();
  joining->setSpeaker(item("987654321"), false);
  auto leaving = makeObject<SpeakerPosition>();
  leaving->setSpeaker(item("555555555"), false);
  Alert::pushAnswer(0);
  Alert::pushAnswer(0);
  ASSERT_TRUE(editor.movePosition(tops, joining.get()));
  ASSERT_TRUE(editor.movePosition(tops, leaving.get()));
  EXPECT_EQ(room->getGroupSettings()->countPendingJobs(), 2);
  // The first pass of the group's timer resets both (run here, so that the
  // fourth leaves between the two steps whatever the machine's load).
  room->getGroupSettings()->onTimer();
  EXPECT_EQ(room->getGroupSettings()->countPendingJobs(), 2);
  ASSERT_TRUE(editor.removePosition(tops, leaving.get()));
  EXPECT_EQ(room->getGroupSettings()->countPendingJobs(), 1);

  ASSERT_TRUE(loopUntil([&] { return room->getGroupSettings()->countPendingJobs() == 0; }, kPlindorValueTimeout));
  EXPECT_TRUE(deviceHolds(item("987654321"), 4.5));
  // The one that left was never given the group's value: a later value
  // this process sends it arrives after anything sent before it.
  item("555555555")
      ->getSpeakerComponent()
      ->findParameterByPath(CString("line/ch1/volume"))
      ->setValue(Variant(-5.0), true);
  ASSERT_TRUE(deviceHolds(item("555555555"), -5.0, "line/ch1/volume", 0.05));
  EXPECT_GT(std::fabs(numberAt(readBack(item("555555555")), kGain) - 4.5), 0.01);
}

namespace {

constexpr const char* kType1 = "line/ch1/eq/eqtype1";
constexpr const char* kFreq1 = "line/ch1/eq/eqfreq1";
constexpr const char* kGain1 = "line/ch1/eq/eqgain1";
constexpr const char* kGain2 = "line/ch1/eq/eqgain2";

std::string entryText(SpeakerComponent* speaker, const char* path) {
  String text;
  if (IParameter* p = speaker ? speaker->findParameterByPath(CString(path)) : nullptr) p->toString(text);
  return std::string(CString(text, TextEncoding::UTF8).str());
}

}  // namespace

TEST_F(GroupSettingsPlindor, AGroupBellIsABellOnAQvAndAKr7AndANotchIsHeldBackFromTheQvAndMarked) {
  constexpr const char* kKr7 = "444444444";
  constexpr const char* kQv = "987654321";
  auto kr7Plindor = startPlindor("KR7");
  auto qvPlindor = startPlindor("QV470");
  startLists();
  ASSERT_TRUE(allSynchronized({kKr7, kQv}));

  auto room = makeObject<SpeakerRoom>();
  room->resetGroups();
  fixture->venue.rooms.emplace_back(room.get());
  auto* tops = static_cast<SpeakerGroup*>(room->getGroups().at(0));
  for (const char* serial : {kKr7, kQv}) {
    auto p = makeObject<SpeakerPosition>();
    p->setSpeaker(item(serial), false);
    ASSERT_TRUE(tops->addPosition(p.get()));
  }
  GroupSettingsComponent* group = room->getGroupSettings();
  SpeakerComponent* members[] = {item(kKr7)->getSpeakerComponent(), item(kQv)->getSpeakerComponent()};

  // A bell at 231 Hz, +5 dB: each device holds its own bell entry (a QV
  // has no "Bell": its "Parametric"), the frequency and the gain. A
  // member's list may still be the model's here (its device's state can
  // arrive after the group's values): the device's entry is known by its
  // text as the second client reads it.
  group->findParameterByPath(CString(kType1))->fromString(String("Bell"), true);
  group->findParameterByPath(CString(kFreq1))->setValue(Variant(231.0), true);
  group->findParameterByPath(CString(kGain1))->setValue(Variant(5.0), true);
  auto kindOnDevice = [&](SpeakerNetworkItem* it) {
    return EqBandKind::ofText(String(entryText(readBack(it), kType1).c_str()));
  };
  for (const char* serial : {kKr7, kQv}) {
    SpeakerNetworkItem* it = item(serial);
    SpeakerComponent* member = it->getSpeakerComponent();
    EXPECT_TRUE(loopUntil([&] { return kindOnDevice(it) == EqBandKind::kBell; }, kPlindorValueTimeout))
        << entryText(readBack(it), kType1);
    EXPECT_TRUE(deviceHolds(it, 231.0, kFreq1, 0.5));
    EXPECT_TRUE(deviceHolds(it, 5.0, kGain1));
    EXPECT_TRUE(group->isBandApplied(0, member));
  }

  // A notch: a QV's list has none, so its band stays the bell at 231 Hz;
  // a value of another band, sent after it, shows that everything before
  // has arrived.
  group->findParameterByPath(CString(kType1))->fromString(String("Notch"), true);
  group->findParameterByPath(CString(kFreq1))->setValue(Variant(500.0), true);
  group->findParameterByPath(CString(kGain2))->setValue(Variant(3.0), true);
  ASSERT_TRUE(deviceHolds(item(kQv), 3.0, kGain2));
  ASSERT_TRUE(deviceHolds(item(kKr7), 3.0, kGain2));
  // The KR7's list is the model's (which has a notch) only until its
  // device's state is in, and its bell went out against the device's own
  // entries, which have none: its band stays the bell as the QV's.
  for (SpeakerNetworkItem* it : {item(kQv), item(kKr7)}) {
    EXPECT_EQ(kindOnDevice(it), EqBandKind::kBell) << entryText(readBack(it), kType1);
    EXPECT_NEAR(numberAt(readBack(it), kFreq1), 231.0, 0.5);
  }
  for (SpeakerComponent* member : members) EXPECT_FALSE(group->isBandApplied(0, member));
  String marks;
  group->findParameter(CString(GroupSettingsComponent::kEqNotApplied))->toString(marks);
  EXPECT_GE(marks.find(String("Band 1 (Notch): ")), 0) << CString(marks, TextEncoding::UTF8).str();
}
