// The speaker list without devices: which servers become items, what an
// item sets up, exclusive selection, lookups by id, and what happens to an
// item's pending work when it goes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "dsp/meters/meterballistics.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/paramref.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/mouseevent.h"
#include "platform/guivalues/rect.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/system/kernel/systemclock.h"
#include "protocol/protocolrecords.h"
#include "remote/network/networkitemcollection.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerfamilybinding.h"
#include "speakers/components/speakermeters.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/platform/system/fakeclock.h"
#include "tests/remote/fakenetwork.h"
#include "tests/speakers/norooms.h"
#include "tests/speakers/speakertesting.h"

namespace {

/// Records what the rooms are asked.
class RecordingRooms final : public NoRooms {
 public:
  bool holdsSpeaker(SpeakerComponent*) override { return holds; }
  void detachSpeaker(SpeakerNetworkItem*) override { ++detached; }
  void removeSpeakerFromRooms(const String& id) override { removed.push_back(toUtf8(id)); }
  void showSpeakerProperties(SpeakerNetworkItem* item) override {
    ++shown;
    shownItem = item;
  }

  bool holds = false;
  int detached = 0;
  int shown = 0;
  SpeakerNetworkItem* shownItem = nullptr;  // lent: the item asked for last
  std::vector<std::string> removed;
};

/// Counts the manager's "selectionChanged".
class SelectionCounter : public Object {
 public:
  void notify(ISubject*, IMessage& message) override {
    if (messageHasId(message, "selectionChanged")) ++count;
  }
  int count = 0;
};

/// Logs the manager's "itemAdded" and "itemRemoved" as "+serial" and
/// "-serial" while it lives.
class ListLog : public Object {
 public:
  explicit ListLog(SpeakerNetworkManager& manager) : manager_(manager) { manager.addObserver(asObserver()); }
  ~ListLog() override { manager_.removeObserver(asObserver()); }
  void notify(ISubject*, IMessage& message) override {
    const bool added = messageHasId(message, "itemAdded");
    if (!added && !messageHasId(message, "itemRemoved")) return;
    auto* item = unknownCast<SpeakerNetworkItem>(message.getArg(0).asObject());
    entries.push_back((added ? "+" : "-") + (item ? toUtf8(item->getSpeakerId()) : std::string("?")));
  }
  std::vector<std::string> entries;

 private:
  SpeakerNetworkManager& manager_;
};

/// A window that shows views as a screen would: a view added to it is
/// attached and observes what it shows.
struct Window {
  Window() { native->makeWindow(); }
  ~Window() { native->release(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  /// Makes speaker's view name and shows it; answers the view.
  ObjectReference<IUnknown> show(SpeakerComponent& speaker, const char* name) {
    auto view = ObjectReference<IUnknown>::adopt(speaker.createView(CString(name), Variant(), Rect{0, 0, 40, 200}));
    if (auto shown = queryReference<INativeView>(view.get())) native->addView(NativeView::from(shown.get()));
    return view;
  }
  NativeView* native = new NativeView;
};

/// A meter packet of kind with one value for meter group 0 (the main level).
Korvalis::ZEL::MeterPacket mainLevelPacket(uint32_t kind, uint8_t value) {
  Korvalis::ZEL::MeterPacket packet{};
  packet.header.code = Korvalis::ZEL::kPacketBM;
  packet.header.size = sizeof packet;
  packet.meterKind = kind;
  packet.valueCount = 1;
  packet.values[0] = value;
  packet.groupCount = 1;
  packet.groups[0] = {0, 0, 1};
  return packet;
}

class SpeakerNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    SpeakerRoomServices::install(&rooms);
    manager = makeObject<SpeakerNetworkManager>(&network, &network);
  }
  void TearDown() override {
    manager->stopDiscovery();
    for (int32_t i = manager->getCollection()->countItems() - 1; i >= 0; --i)
      manager->removeItem(manager->getCollection()->getItem(i));
    manager.reset();
    pumpSignals();
    SpeakerRoomServices::install(nullptr);
  }
  ObjectReference<ServerDescription> describe(const char* type, const char* model, const char* serial, int32_t id) {
    auto d = makeObject<ServerDescription>();
    d->deviceType = String(type);
    d->name = String(model);
    d->identifier = String(serial);
    d->serverId = id;
    d->address = String("127.0.0.1");
    d->uniqueId = String(serial);
    return d;
  }
  SpeakerNetworkItem* add(const char* model, const char* serial, int32_t id) {
    auto d = describe("SPK", model, serial, id);
    manager->addServer(d.get());
    // While discovery runs, a found speaker is listed after the next pump.
    if (manager->isStarted()) manager->onTimer();
    return manager->findItemBySpeakerId(String(serial));
  }

  FakeNetwork network;
  RecordingRooms rooms;
  ObjectReference<SpeakerNetworkManager> manager;
};

}  // namespace

TEST_F(SpeakerNetwork, OnlySpeakersBecomeItems) {
  for (const char* type : {"spk", "SPK ", "AMP", ""}) {
    auto d = describe(type, "QV410", "1", 1);
    EXPECT_EQ(manager->createItem(d.get()), nullptr) << type;
  }
  auto d = describe("SPK", "QV410", "", 2);
  ObjectReference<NetworkItem> item = manager->createItem(d.get());
  ASSERT_NE(item, nullptr);
  auto* speakerItem = static_cast<SpeakerNetworkItem*>(item.get());
  SpeakerComponent* speaker = speakerItem->getSpeakerComponent();
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(toUtf8(speaker->getId()), "[Error]");
  EXPECT_FALSE(speaker->getParams().lookup("solo")->isEnabled());
  EXPECT_EQ(textOf(speakerItem->getParams().findParameterByTag(102)), "127.0.0.1");
  EXPECT_EQ(speakerItem->findChild(String("component")), speaker);
  EXPECT_EQ(std::string(speakerItem->getIconName().str()), "SpeakerIcon:QV410");
  speakerItem->disconnect(false);
}

TEST_F(SpeakerNetwork, SelectingOneSpeakerExclusivelyDeselectsTheOthers) {
  SpeakerNetworkItem* a = add("QV410", "A", 11);
  SpeakerNetworkItem* b = add("KR7", "B", 12);
  SpeakerNetworkItem* c = add("QV470", "C", 13);
  ASSERT_TRUE(a && b && c);
  SelectionCounter counter;
  manager->addObserver(counter.asObserver());
  b->setSelected(true, false);
  c->setSelected(true, false);
  pumpSignals();
  counter.count = 0;
  a->setSelected(true, true);
  pumpSignals();
  EXPECT_TRUE(a->isSelected());
  EXPECT_FALSE(b->isSelected());
  EXPECT_FALSE(c->isSelected());
  EXPECT_EQ(counter.count, 3);  // one per speaker whose selection changed
  EXPECT_EQ(valueOf(a->getSpeakerComponent()->getDeviceParams().selectionSource), 1.0);
  EXPECT_EQ(std::string(a->getIconName().str()), "SpeakerIconSelected:QV410");

  // A click with modifier bit 4 keeps a selection; a plain click toggles it.
  MouseEvent keep(0, Point(), 0x4);
  a->click(&keep);
  EXPECT_TRUE(a->isSelected());
  MouseEvent plain(0, Point(), 0);
  a->click(&plain);
  EXPECT_FALSE(a->isSelected());
  manager->removeObserver(counter.asObserver());
}

TEST_F(SpeakerNetwork, FindsItemsByIdAndBySpeaker) {
  SpeakerNetworkItem* first = add("QV410", "SAME", 21);
  auto d = describe("SPK", "KR7", "SAME", 22);
  d->uniqueId = String("other");
  manager->addServer(d.get());
  EXPECT_EQ(manager->getCollection()->countItems(), 2);
  EXPECT_EQ(manager->findItemBySpeakerId(String("SAME")), first);
  EXPECT_EQ(manager->findItemBySpeakerId(String("same")), nullptr);
  SpeakerNetworkItem* second = manager->getSpeakerItem(1);
  EXPECT_EQ(manager->findItemForSpeaker(second->getSpeakerComponent()), second);
  EXPECT_EQ(manager->findItemForSpeaker(nullptr), nullptr);
}

TEST_F(SpeakerNetwork, EditSpeakerPropsSelectsFirstAndOpensTheInspectorLater) {
  SpeakerNetworkItem* a = add("QV410", "A", 31);
  SpeakerNetworkItem* b = add("QV410", "B", 32);
  b->setSelected(true, false);
  FakeClock clock;
  a->getParams().findParameterByTag(SpeakerNetworkItem::kEditSpeakerProps)->setValue(Variant(int64_t{1}), true);
  EXPECT_TRUE(a->isSelected());
  EXPECT_FALSE(b->isSelected());
  pumpSignals();
  EXPECT_EQ(rooms.shown, 0);  // later, not now
  clock.now += SpeakerNetworkItem::kOpenInspectorDelayMs;
  pumpSignals();
  EXPECT_EQ(rooms.shown, 1);
  EXPECT_EQ(rooms.shownItem, a) << "the inspector is told which speaker to show";
}

TEST_F(SpeakerNetwork, AnItemThatGoesTakesItsPostedInspectorOpeningWithIt) {
  SpeakerNetworkItem* a = add("QV410", "A", 41);
  FakeClock clock;
  a->getParams().findParameterByTag(SpeakerNetworkItem::kEditSpeakerProps)->setValue(Variant(int64_t{1}), true);
  manager->removeItem(a);  // the speaker vanished right after the click
  EXPECT_EQ(rooms.detached, 1);
  // Well past the moment the inspector would have opened.
  clock.now += 10 * SpeakerNetworkItem::kOpenInspectorDelayMs;
  pumpSignals();
  EXPECT_EQ(rooms.shown, 0);
}

TEST_F(SpeakerNetwork, RemoveFromRoomAsksTheRoomsOnlyWhenOneHoldsTheSpeaker) {
  SpeakerNetworkItem* a = add("QV410", "A", 51);
  IParameter* remove = a->getParams().findParameterByTag(SpeakerNetworkItem::kRemoveFromRoom);
  remove->setValue(Variant(int64_t{1}), true);
  EXPECT_TRUE(rooms.removed.empty());
  rooms.holds = true;
  remove->setValue(Variant(int64_t{0}), true);
  ASSERT_EQ(rooms.removed.size(), 1u);
  EXPECT_EQ(rooms.removed[0], "A");
}

TEST_F(SpeakerNetwork, ASpeakerThatGoesGetsNothingOnItsDeadLinkAndStoppingSaysGoodbye) {
  manager->startDiscovery();
  ASSERT_TRUE(manager->isStarted());
  SpeakerNetworkItem* gone = add("QV410", "A", 61);
  SpeakerNetworkItem* stays = add("KR7", "B", 62);
  gone->setSelected(true, false);
  stays->setSelected(true, false);
  network.clearSent();
  manager->removeItem(gone);  // the device vanished
  EXPECT_EQ(network.count(Korvalis::ZEL::kPacketVP), 0);
  EXPECT_TRUE(network.messages("Unsubscribe").empty());
  EXPECT_EQ(manager->findItemBySpeakerId(String("A")), nullptr);

  manager->stopDiscovery();
  EXPECT_EQ(network.messages("Unsubscribe").size(), 1u);
  EXPECT_EQ(network.count(Korvalis::ZEL::kPacketVP), 1);  // "wink" 0 for the speaker still there
}

// A burst of found speakers is subscribed before any tree is built; each is
// built and listed only after the pump that sends the subscriptions. One that
// goes before that is listed (after those that came before it) and then
// removed, so the rooms and the list hear of it as of any other.
TEST_F(SpeakerNetwork, ABurstOfSpeakersIsSubscribedFirstAndListedAfterThePump) {
  FakeClock clock;  // standing still: one pass lists them all
  ListLog log(*manager);
  manager->startDiscovery();
  const char* serials[] = {"A", "B", "C"};
  for (int32_t i = 0; i < 3; ++i) manager->addServer(describe("SPK", "QV410", serials[i], 71 + i).get());
  EXPECT_EQ(network.messages("Subscribe").size(), 3u);
  EXPECT_EQ(manager->countSpeakerItems(), 0);
  manager->removeServer(72);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"+A", "+B", "-B"}));
  EXPECT_EQ(rooms.detached, 1) << "the rooms let go of the speaker that went";
  manager->onTimer();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"+A", "+B", "-B", "+C"}));
  ASSERT_EQ(manager->countSpeakerItems(), 2);
  for (const char* serial : {"A", "C"}) {
    SpeakerNetworkItem* item = manager->findItemBySpeakerId(String(serial));
    ASSERT_NE(item, nullptr) << serial;
    EXPECT_NE(item->getSpeakerComponent(), nullptr) << serial;
  }
  EXPECT_EQ(manager->findItemBySpeakerId(String("B")), nullptr);
}

// A dropped connection loses the subscription of a speaker not yet listed
// too: it subscribes again.
TEST_F(SpeakerNetwork, ASpeakerNotYetListedSubscribesAgainWhenItsConnectionDrops) {
  manager->startDiscovery();
  manager->addServer(describe("SPK", "QV410", "A", 81).get());
  ASSERT_EQ(manager->countSpeakerItems(), 0);
  network.clearSent();
  manager->onError(Korvalis::ZEL::kErrorConnectionDropped, String("127.0.0.1"), 0, false);
  EXPECT_EQ(network.messages("Subscribe").size(), 1u);
}

// A record from the device never reaches a tree that is still to be built.
TEST_F(SpeakerNetwork, ARootBuiltLaterBuildsItsSpeakerForTheFirstRecord) {
  auto root =
      makeObject<SpeakerRootComponent>(String("QV410"), &network, &network, SpeakerRootComponent::Build::kLater);
  EXPECT_EQ(root->getSpeaker(), nullptr);
  Korvalis::ZEL::MeterPacket packet{};
  packet.header.code = Korvalis::ZEL::kPacketBM;
  packet.header.size = sizeof packet;
  (void)root->receive(nullptr, &packet.header);
  ASSERT_NE(root->getSpeaker(), nullptr);
  EXPECT_EQ(root->countMeterPackets(), 1);
  root->terminate();
}

TEST_F(SpeakerNetwork, MetersAtRestAreLeftAloneUntilAPacketComes) {
  FakeClock clock;
  SpeakerNetworkItem* item = add("QV410", "QV-REST", 9);
  ASSERT_NE(item, nullptr);
  SpeakerComponent* speaker = item->getSpeakerComponent();
  IParameter* meter = speaker->getParams().lookup("meter");
  ASSERT_NE(meter, nullptr);
  clock.now += MeterBallistics::kPeakHoldTime + 1;  // every peak has dropped to its needle
  item->onIdle();
  EXPECT_FALSE(speaker->areMetersMoving());
  // A value the meters' pass would overwrite shows whether it ran.
  meter->setNormalized(0.5f, false);
  clock.now += 10 * SpeakerNetworkItem::kIdleIntervalMs;
  item->onIdle();
  EXPECT_FLOAT_EQ(meter->getNormalized(), 0.5f) << "nothing moves: no pass";

  Korvalis::ZEL::MeterPacket packet{};
  packet.header.code = Korvalis::ZEL::kPacketBM;
  packet.header.size = sizeof packet;
  packet.meterKind = 0xFFFF;
  item->getSpeakerRoot()->onMeterPacket(packet);
  clock.now += 1;
  item->onIdle();
  EXPECT_NE(meter->getNormalized(), 0.5f) << "a packet came: the meters' pass ran";
}

// A speaker whose meter packets stop: with no traffic at all, its needle
// falls to rest and its peak drops on time, the loop waking at the meters'
// rate while they move; at rest they ask for nothing, and the loop sleeps
// until the link's keep-alive.
TEST_F(SpeakerNetwork, FallingMetersWakeTheLoopUntilTheyRest) {
  FakeClock clock(100000);
  RunLoop& loop = RunLoop::instance();
  manager->startDiscovery();
  SpeakerNetworkItem* item = add("QV410", "QV-FALL", 91);
  ASSERT_NE(item, nullptr);
  SpeakerComponent* speaker = item->getSpeakerComponent();
  // A row's meter view on screen shows the main model that the packets move.
  Window window;
  ASSERT_TRUE(window.show(*speaker, SpeakerComponent::kMeterView));
  MeterBallistics* needle = speaker->getMeters().getHolder(SpeakerMeters::kMainMeterHolder);
  auto shown = [](IParameter* p) { return ParamRef(p).getDisplayNormalized(); };
  // The loop as it runs: it sleeps as long as it would, then passes, while
  // the meters move; answers when the needle came to rest (-1: it did not).
  auto runWhileMoving = [&](int64_t from) {
    int64_t restAt = -1;
    while (speaker->areMetersMoving()) {
      if (clock.now - from > 2 * MeterBallistics::kPeakHoldTime) {
        ADD_FAILURE() << "the meters never came to rest";
        break;
      }
      const int64_t wait = loop.computeWait();
      if (wait == RunLoop::kNoLimit || wait > SpeakerComponent::kMeterStepMs) {
        ADD_FAILURE() << "the loop sleeps " << wait << " ms with the needle at " << shown(needle->getLevelParameter())
                      << ", " << clock.now - from << " ms on";
        break;
      }
      clock.now += wait;
      loop.runPasses(1);
      if (restAt < 0 && needle->getState() == MeterBallisticsState::kIdle) restAt = clock.now;
    }
    return restAt;
  };
  // A fresh needle holds its first peak a while.
  runWhileMoving(clock.now);
  ASSERT_FALSE(speaker->areMetersMoving());

  // The last packet: the main level at -6 dB, read in one pump.
  const Korvalis::ZEL::MeterPacket last = mainLevelPacket(0, 128);
  network.onPump = [&] { network.deliver(last.header); };
  loop.runPasses(1);
  network.onPump = nullptr;
  const int64_t lastPacket = clock.now;
  const double top = shown(needle->getLevelParameter());
  ASSERT_GT(top, 0.5);

  // No traffic from here on.
  const int64_t restAt = runWhileMoving(lastPacket);
  // The needle holds, then falls over the level needles' fall time (1 s for
  // the whole scale); the peak drops after its hold. A step late at most.
  const auto fall = static_cast<int64_t>(std::ceil(top * 1000.0));
  ASSERT_GE(restAt, lastPacket);
  EXPECT_LE(restAt - lastPacket, MeterBallistics::kHoldTime + fall + 2 * SpeakerComponent::kMeterStepMs);
  EXPECT_EQ(shown(needle->getLevelParameter()), 0.0);
  EXPECT_EQ(shown(needle->getPeakParameter()), 0.0);
  EXPECT_LE(clock.now - lastPacket, MeterBallistics::kPeakHoldTime + 2 * SpeakerComponent::kMeterStepMs);

  EXPECT_FALSE(speaker->isIdleRequested());
  const ClientImplementation& link = item->getSpeakerRoot()->getImplementation();
  EXPECT_EQ(clock.now + loop.computeWait(), link.getLastKeepAlive() + ClientRootComponent::kKeepAliveMs)
      << "only the keep-alive wakes the loop";
}

// A program with no view runs no meter ballistics: readings are kept and
// nothing steps or wakes for them. A view that appears shows the current
// level at once, and from then on the needle moves (here: falls).
TEST_F(SpeakerNetwork, MetersRunTheirBallisticsOnlyWhereAViewShowsThem) {
  struct Family {
    const char* model;
    uint32_t kind;    // of a level packet
    double offsetDb;  // the main meter's reading above the reported level
  } families[] = {{"QV410", 0, 0.0}, {"KR7", SpeakerFamilyBinding::kLevel, 6.0}};
  FakeClock clock(100000);
  RunLoop& loop = RunLoop::instance();
  manager->startDiscovery();
  int32_t serverId = 100;
  for (const Family& f : families) {
    SCOPED_TRACE(f.model);
    SpeakerNetworkItem* item = add(f.model, f.model, ++serverId);
    ASSERT_NE(item, nullptr);
    SpeakerComponent* speaker = item->getSpeakerComponent();
    MeterBallistics* needle = speaker->getMeters().getHolder(SpeakerMeters::kMainMeterHolder);
    const Korvalis::ZEL::MeterPacket reading = mainLevelPacket(f.kind, 128);
    network.onPump = [&] { network.deliverFrom(static_cast<uint32_t>(serverId), reading.header); };
    loop.runPasses(1);
    network.onPump = nullptr;
    EXPECT_EQ(speaker->getMeters().getAcceptedPackets(), 1);
    EXPECT_EQ(needle->getState(), MeterBallisticsState::kIdle) << "no ballistics ran";
    EXPECT_FALSE(speaker->areMetersMoving());
    EXPECT_FALSE(speaker->isIdleRequested()) << "nothing wakes the loop for meters nobody sees";

    clock.now += 500;
    Window window;
    ASSERT_TRUE(window.show(*speaker, SpeakerComponent::kMeterView));
    const MeterDisplayModel* model = speaker->getMeterModel(SpeakerMeters::kMainModel, false);
    ASSERT_NE(model, nullptr);
    const double level = SpeakerMeters::modelPosition(*model, SpeakerMeters::levelToDb(128 / 255.0) + f.offsetDb);
    ASSERT_GT(level, 0.5);
    EXPECT_NEAR(ParamRef(needle->getLevelParameter()).getDisplayNormalized(), level, 1e-4) << "at once";

    // Shown, the needle runs: the next pass starts it, and it falls to rest.
    loop.runPasses(1);
    EXPECT_TRUE(speaker->areMetersMoving());
    while (needle->getState() != MeterBallisticsState::kIdle ||
           ParamRef(needle->getLevelParameter()).getDisplayNormalized() > 0) {
      const int64_t wait = loop.computeWait();
      ASSERT_NE(wait, RunLoop::kNoLimit);
      ASSERT_LE(wait, SpeakerComponent::kMeterStepMs);
      ASSERT_LT(clock.now, 100000 + 10 * MeterBallistics::kPeakHoldTime) << "the needle never falls";
      clock.now += wait;
      loop.runPasses(1);
    }
  }
}

TEST_F(SpeakerNetwork, AMeterPacketReachesTheMetersInTheNextPassNotAfterTheInterval) {
  FakeClock clock;
  int64_t& now = clock.now;
  {
    SpeakerNetworkItem* item = add("QV410", "QV-METER", 9);
    ASSERT_NE(item, nullptr);
    SpeakerComponent* speaker = item->getSpeakerComponent();
    IParameter* meter = speaker->getParams().lookup("meter");
    ASSERT_NE(meter, nullptr);
    // A meter view makes the model that the periodic update polls.
    auto view = ObjectReference<IUnknown>::adopt(
        speaker->createView(CString(SpeakerComponent::kMeterView), Variant(), Rect{0, 0, 40, 200}));
    ASSERT_TRUE(view);
    item->onIdle();
    const double before = valueOf(meter);

    now += 5;  // well within the interval
    // The device's level, 0 dB (0.8 on the main scale), as its input meter.
    speaker->getDeviceParams().inputMeter->setNormalized(1.f, false);
    item->onIdle();
    EXPECT_EQ(valueOf(meter), before) << "no packet came: the tree waits for its interval";

    // A packet the speaker does not read still says a reading came.
    Korvalis::ZEL::MeterPacket packet{};
    packet.header.code = Korvalis::ZEL::kPacketBM;
    packet.header.size = sizeof packet;
    packet.meterKind = 0xFFFF;
    item->getSpeakerRoot()->onMeterPacket(packet);
    now += 1;
    item->onIdle();
    EXPECT_NEAR(valueOf(meter), 0.8, 1e-6);
  }
}
