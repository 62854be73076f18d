// The network browser over the network fake: server descriptions, items and
// their list, and the manager that keeps the list in step with the
// library's reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals/message.h"
#include "params/components/commandmsg.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/loop/runloop.h"
#include "platform/zelnet/iserverlistener.h"
#include "remote/network/networkitem.h"
#include "remote/network/networkitemcollection.h"
#include "remote/network/networkpresentationmanager.h"
#include "remote/network/serverdescription.h"
#include "remote/network/serverdescriptioniterator.h"
#include "tests/platform/system/fakeclock.h"
#include "tests/remote/fakenetwork.h"
#include "tests/remote/remotetestsupport.h"

using namespace Korvalis::ZEL;

namespace {

ObjectReference<ServerDescription> describe(int32_t serverId, const char* name, int32_t locality = 0,
                                            const char* address = "10.0.0.7", const char* host = "",
                                            uint16_t port = 4000) {
  auto d = makeObject<ServerDescription>();
  d->serverId = serverId;
  const ServerInfo info{sizeof(ServerInfo), name, "SPK", "", "", 0};
  d->assign(info);
  d->locality = locality;
  d->address = String(address);
  d->hostName = String(host);
  d->port = port;
  d->uniqueId = UID::createString();
  return d;
}

/// An item that remembers what the manager told it.
class TestItem : public NetworkItem {
 public:
  explicit TestItem(ServerDescription* d) : NetworkItem(d) {}
  void onIdle() override { ++idles; }
  bool canRemove() override { return removable; }
  void disconnect(bool goodbye) override { disconnects.push_back(goodbye); }
  void onNetworkError(int32_t code) override { errors.push_back(code); }
  int idles = 0;
  bool removable = true;
  std::vector<bool> disconnects;
  std::vector<int32_t> errors;
};

class TestManager : public NetworkPresentationManager {
 public:
  explicit TestManager(INetworkManager* network) : NetworkPresentationManager(String("TestNetwork"), network) {}
  ObjectReference<NetworkItem> createItem(ServerDescription* d) override {
    if (d->deviceType.compare(String("SPK")) != 0) return nullptr;
    return makeObject<TestItem>(d);
  }
  TestItem* item(int32_t index) const { return static_cast<TestItem*>(getCollection()->getItem(index)); }
};

/// A manager that lists a new item only after the next pump of the library,
/// completing it first (as the speaker list does).
class CompletingManager : public TestManager {
 public:
  using TestManager::TestManager;
  ObjectReference<NetworkItem> createItem(ServerDescription* d) override {
    ObjectReference<NetworkItem> item = TestManager::createItem(d);
    if (item) made.emplace_back(static_cast<TestItem*>(item.get()));
    return item;
  }
  bool completesItemsAfterPump() const override { return true; }
  void completeItem(NetworkItem* item) override { completed.push_back(item); }
  std::vector<ObjectReference<TestItem>> made;
  std::vector<NetworkItem*> completed;  // compared only
};

/// Records what a subject signals: ids and the first argument.
class SignalLog : public Object {
 public:
  explicit SignalLog(Object& subject) : subject_(subject) { subject.addObserver(asObserver()); }
  ~SignalLog() override { subject_.removeObserver(asObserver()); }
  void notify(ISubject*, IMessage& message) override {
    ids.push_back(message.getID().str());
    objects.push_back(message.getArgCount() ? message.getArg(0).asObject() : nullptr);
  }
  int count(const char* id) const {
    int n = 0;
    for (const std::string& i : ids) n += i == id;
    return n;
  }
  std::vector<std::string> ids;
  std::vector<IUnknown*> objects;

 private:
  Object& subject_;
};

class Filter : public Object, public IItemFilter {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IItemFilter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  bool accept(IObject*) override { return acceptAll; }
  bool acceptAll = false;
};

std::string parameterText(Component& c, const char* name) {
  String s;
  if (IParameter* p = c.findParameter(CString(name))) p->toString(s);
  return toUtf8(s);
}

int32_t property(Object& o, const char* name) {
  Variant v;
  EXPECT_TRUE(o.getProperty(v, CString(name))) << name;
  return v.asInt();
}

}  // namespace

TEST(ServerDescriptionTest, SplitsTheAnnouncedNameAtItsLastSlash) {
  struct Case {
    const char* announced;
    const char* name;
    const char* version;
  } cases[] = {{"Spk/1.2", "Spk", "1.2"}, {"a/b/c", "a/b", "c"}, {"QV410", "QV410", ""}, {"ends/", "ends", ""}};
  for (const Case& c : cases) {
    ServerDescription d;
    const ServerInfo info{sizeof(ServerInfo), c.announced, "SPK", "", "serial", 0x105};
    d.assign(info);
    EXPECT_EQ(toUtf8(d.name), c.name) << c.announced;
    EXPECT_EQ(toUtf8(d.version), c.version) << c.announced;
    EXPECT_EQ(d.getInterfaceType(), 5);
  }
  // A malformed class UID text leaves the one held; a good one is taken.
  ServerDescription d;
  const ServerInfo bad{sizeof(ServerInfo), "x", "SPK", "{not-a-uid}", "", 0};
  d.assign(bad);
  EXPECT_TRUE(d.classUID.isNull());
  const ServerInfo good{sizeof(ServerInfo), "x", "SPK", "{D09022EC-F588-4825-9CA8-A0E72F467E5E}", "", 0};
  d.assign(good);
  EXPECT_EQ(d.classUID, IServerDescription::iid);
}

TEST(NetworkItemTest, HostnameTextAndRemoteness) {
  struct Case {
    int32_t locality;
    const char* host;
    const char* address;
    const char* shown;
    int32_t isRemote;
  } cases[] = {
      {0, "spk3", "10.0.0.7", "spk3 (10.0.0.7)", 1}, {0, "", "10.0.0.7", "10.0.0.7", 1}, {0, "spk3", "spk3", "spk3", 1},
      {1, "SPK3", "spk3", "SPK3 (spk3)", 0},         {2, "spk3", "10.0.0.7", "", 0},
  };
  for (const Case& c : cases) {
    auto item = makeObject<NetworkItem>(describe(1, "QV410/2.0", c.locality, c.address, c.host).get());
    EXPECT_EQ(parameterText(*item, "hostname"), c.shown) << c.host << " " << c.address;
    EXPECT_EQ(property(*item, "isRemote"), c.isRemote);
    EXPECT_EQ(parameterText(*item, "name"), "QV410");
    EXPECT_EQ(parameterText(*item, "version"), "2.0");
  }
}

TEST(NetworkItemCollectionTest, InsertAppendsOutOfRangeAndNeverTakesAnItemOfAnotherList) {
  auto list = makeObject<NetworkItemCollection>(String("NetworkList"));
  SignalLog signals(*list);
  auto a = makeObject<NetworkItem>(describe(1, "A").get());
  auto b = makeObject<NetworkItem>(describe(2, "B").get());
  auto c = makeObject<NetworkItem>(describe(3, "C").get());
  auto d = makeObject<NetworkItem>(describe(4, "D").get());
  EXPECT_TRUE(list->insertItem(a.get(), 0));   // index 0 of an empty list appends
  EXPECT_TRUE(list->insertItem(b.get(), 1));   // index == count appends
  EXPECT_TRUE(list->insertItem(c.get(), -1));  // appends
  EXPECT_TRUE(list->insertItem(d.get(), 1));   // inserted before B
  EXPECT_EQ(signals.count("changed"), 4);
  const char* order[] = {"A", "D", "B", "C"};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(toUtf8(list->getItem(i)->getDescription()->name), order[i]);
  EXPECT_EQ(list->findItem(3), c.get());
  EXPECT_EQ(list->findItem(99), nullptr);

  // An item of the first list is taken by the second neither by insertion
  // nor by appending; each attempt still signals "changed".
  auto other = makeObject<NetworkItemCollection>(String("Other"));
  SignalLog otherSignals(*other);
  auto e = makeObject<NetworkItem>(describe(5, "E").get());
  EXPECT_TRUE(other->insertItem(e.get(), 0));
  EXPECT_FALSE(other->insertItem(a.get(), 0));
  EXPECT_FALSE(other->insertItem(a.get(), -1));
  EXPECT_EQ(other->countItems(), 1);
  EXPECT_EQ(list->getChildIndex(a.get()), 0);
  EXPECT_EQ(otherSignals.count("changed"), 3);

  // removeItem hands the list's reference over; removeAll signals once per item.
  ObjectReference<NetworkItem> removed = list->removeItem(d.get());
  EXPECT_EQ(removed.get(), d.get());
  EXPECT_EQ(d->getParent(), nullptr);
  signals.ids.clear();
  list->removeAll();
  EXPECT_EQ(signals.count("changed"), 3);
  signals.ids.clear();
  list->removeAll();
  EXPECT_TRUE(signals.ids.empty());
}

TEST(NetworkItemCollectionTest, FilterHidesItemsFromTheViewOnly) {
  FakeNetwork network;
  TestManager manager(&network);
  NetworkItemCollection* list = manager.getCollection();
  for (int32_t id = 1; id <= 2; ++id) {
    auto item = makeObject<TestItem>(describe(id, "Q").get());
    ASSERT_TRUE(list->insertItem(item.get(), -1));
  }
  auto filter = makeObject<Filter>();
  SignalLog signals(*list);
  manager.setFilter(filter.get());
  EXPECT_EQ(signals.count("changed"), 1);
  std::vector<ObjectReference<IObject>> shown;
  list->collectItems(shown);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(list->getItemCount(), 0);
  EXPECT_EQ(list->countItems(), 2);
  EXPECT_EQ(property(manager, "hasItems"), 1);  // the list's items, not the visible ones

  // The filter's "changed" becomes the list's.
  Message changed{CString("changed")};
  filter->signal(changed);
  EXPECT_EQ(signals.count("changed"), 2);
  filter->acceptAll = true;
  list->collectItems(shown);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(list->getItemCount(), 2);
  manager.setFilter(nullptr);
  list->removeAll();
}

class NetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    network.addServer(11, "10.0.0.7", 4000, "spk3");
    network.addServer(12, "127.0.0.1", 4100, "", 1);
    network.addServer(13, "10.0.0.9", 4000, "");
  }
  void TearDown() override {
    manager->stopDiscovery();
    pump();
  }
  /// One pass of the manager's timer, then the messages it posted.
  void pass() {
    manager->onTimer();
    pump();
  }

  FakeNetwork network;
  ObjectReference<TestManager> manager = makeObject<TestManager>(&network);
};

TEST_F(NetworkManagerTest, StopBeforeStartOrAfterAFailedStartDoesNothing) {
  manager->stopDiscovery();
  EXPECT_EQ(network.stops, 0);
  network.startResult = -1;
  manager->startDiscovery();
  EXPECT_FALSE(manager->isStarted());
  EXPECT_TRUE(network.serverListeners.empty());
  EXPECT_TRUE(network.errorListeners.empty());
  EXPECT_EQ(RunLoop::instance().countIdleTasks(), 0);
  manager->stopDiscovery();
  EXPECT_EQ(network.stops, 0);
  EXPECT_EQ(network.pumps, 0);
}

TEST_F(NetworkManagerTest, ListsReportedServersInMessageOrderOutsideThePump) {
  manager->startDiscovery();
  ASSERT_TRUE(manager->isStarted());
  SignalLog signals(*manager);
  // Reported and withdrawn within one pump: nothing changes inside it.
  network.onPump = [this] {
    network.announce(11, "QV410/1.5", "SPK", "", "123456789", 0x101);
    network.announce(12, "Bridge", "NET");  // not wanted by createItem
    network.withdraw(11);
    EXPECT_EQ(manager->getCollection()->countItems(), 0);
  };
  manager->onTimer();
  network.onPump = nullptr;
  EXPECT_TRUE(signals.ids.empty());
  pump();
  EXPECT_EQ(signals.ids, (std::vector<std::string>{"itemAdded", "propertyChanged", "itemRemoved", "propertyChanged"}));
  EXPECT_EQ(manager->getCollection()->countItems(), 0);

  network.onPump = [this] { network.announce(11, "QV410/1.5", "SPK", "", "123456789", 0x101); };
  pass();
  network.onPump = nullptr;
  TestItem* item = manager->item(0);
  ASSERT_NE(item, nullptr);
  const ServerDescription& d = *item->getDescription();
  EXPECT_EQ(toUtf8(d.name), "QV410");
  EXPECT_EQ(toUtf8(d.identifier), "123456789");
  EXPECT_EQ(toUtf8(d.address), "10.0.0.7");
  EXPECT_EQ(d.port, 4000);
  EXPECT_EQ(toUtf8(item->getName()), toUtf8(d.uniqueId));
  EXPECT_EQ(property(*item, "hasMidiExtensions"), 1);
  EXPECT_EQ(item->getManager(), manager.get());
  EXPECT_EQ(item->idles, 0);  // listed after the pump, when the message came
  manager->onTimer();
  EXPECT_EQ(item->idles, 1);
  EXPECT_EQ(property(*manager, "hasItems"), 1);

  // The server list walks the descriptions.
  auto iterator = adoptReference(manager->newServerIterator());
  EXPECT_EQ(iterator->next(), item->getDescription());
  EXPECT_TRUE(iterator->done());

  // A change with the same host name refreshes nothing but is signalled.
  signals.ids.clear();
  network.onPump = [this] { network.change(11); };
  pass();
  EXPECT_EQ(signals.ids, std::vector<std::string>{"itemChanged"});
  EXPECT_EQ(parameterText(*item, "hostname"), "spk3 (10.0.0.7)");
  network.addServer(11, "10.0.0.7", 4000, "kitchen");
  pass();
  network.onPump = nullptr;
  EXPECT_EQ(parameterText(*item, "hostname"), "kitchen (10.0.0.7)");
}

// Where items wait for the pump to be listed, one whose server came and went
// within a pump is still listed (completed first) and then removed, in that
// order, so observers hear of both.
TEST_F(NetworkManagerTest, AServerThatComesAndGoesBeforeItsItemIsListedIsListedThenRemoved) {
  auto lister = makeObject<CompletingManager>(&network);
  lister->startDiscovery();
  SignalLog signals(*lister);
  network.onPump = [this] {
    network.announce(11, "QV410");
    network.withdraw(11);
  };
  lister->onTimer();
  network.onPump = nullptr;
  pump();
  EXPECT_EQ(signals.ids, (std::vector<std::string>{"itemAdded", "propertyChanged", "itemRemoved", "propertyChanged"}));
  ASSERT_EQ(lister->made.size(), 1u);
  TestItem* item = lister->made[0].get();
  EXPECT_EQ(lister->completed, std::vector<NetworkItem*>{item});
  EXPECT_TRUE(item->isRemoved());
  EXPECT_EQ(item->disconnects, std::vector<bool>{false});
  EXPECT_EQ(item->getManager(), nullptr);
  EXPECT_EQ(lister->getCollection()->countItems(), 0);
  lister->onTimer();
  EXPECT_EQ(lister->completed.size(), 1u) << "nothing is left waiting";
  lister->stopDiscovery();
}

// An item waiting to be listed is due at the loop's own time: however late
// the manager reads the clock, the loop does not sleep before the next pass.
TEST_F(NetworkManagerTest, AnItemWaitingToBeListedNeverMakesTheLoopSleep) {
  int64_t now = 5000;
  RunLoop& loop = RunLoop::instance();
  loop.setClock([&now] { return ++now; });  // every reading a millisecond later than the one before
  struct Restore {
    ~Restore() { RunLoop::instance().setClock({}); }
  } restore;
  auto lister = makeObject<CompletingManager>(&network);
  lister->startDiscovery();
  network.onPump = [this] { network.announce(11, "QV410"); };
  lister->onTimer();
  network.onPump = nullptr;
  pump();
  ASSERT_EQ(lister->made.size(), 1u);
  ASSERT_EQ(lister->getCollection()->countItems(), 0) << "waits for the next pass";
  EXPECT_EQ(loop.computeWait(), 0);
  lister->stopDiscovery();
}

TEST_F(NetworkManagerTest, AnItemThatRefusesRemovalIsRetriedEverySecond) {
  FakeClock clock(1000);
  int64_t& now = clock.now;
  manager->startDiscovery();
  network.onPump = [this] { network.announce(11, "QV410"); };
  pass();
  network.onPump = nullptr;
  TestItem* item = manager->item(0);
  ASSERT_NE(item, nullptr);
  item->removable = false;
  network.onPump = [this] { network.withdraw(11); };
  pass();
  network.onPump = nullptr;
  EXPECT_EQ(manager->getCollection()->countItems(), 1);
  now += 999;
  pump();
  EXPECT_EQ(manager->getCollection()->countItems(), 1);
  item->removable = true;
  now += 1;
  pump();
  EXPECT_EQ(manager->getCollection()->countItems(), 0);
}

TEST_F(NetworkManagerTest, ConnectivityErrorsMatchAddressAndPort) {
  manager->startDiscovery();
  network.onPump = [this] {
    network.announce(11, "QV410");  // remote, 10.0.0.7:4000, host spk3
    network.announce(12, "QV470");  // local, 127.0.0.1:4100
    network.announce(13, "KR7");    // remote, 10.0.0.9:4000
  };
  pass();
  struct Case {
    int32_t code;
    const char* address;
    uint16_t port;
    uint8_t flag;
    std::vector<int32_t> errors[3];  // what items 11, 12, 13 hear
    const char* message;
    int32_t state;
  } cases[] = {
      {1003, "10.0.0.7", 4001, 0, {{}, {}, {}}, "", 0},  // the right address, another port
      {1002, "10.0.0.7", 4000, 0, {{}, {}, {}}, "", 0},  // not a connectivity error
      {1003, "10.0.0.7", 4000, 0, {{1003}, {}, {}}, "Limited or no connectivity to \"QV410 spk3 (10.0.0.7)\".", 1},
      {1004, "127.0.0.9", 4100, 1, {{}, {1004}, {}}, "", 0},  // made up: every local item on the port
  };
  for (const Case& c : cases) {
    network.onPump = [&] { network.reportError(c.code, c.address, c.port, c.flag); };
    network.reportError(0, "", 0, 0);  // nothing outside the pump
    for (int32_t i = 0; i < 3; ++i) manager->item(i)->errors.clear();
    if (IParameter* p = manager->findParameter(CString("errorState"))) p->setValue(Variant(int32_t{0}), false);
    if (IParameter* p = manager->findParameter(CString("errorMessage"))) p->setValue(Variant(String()), false);
    pass();
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(manager->item(i)->errors, c.errors[i]) << c.code << " " << i;
    EXPECT_EQ(parameterText(*manager, "errorMessage"), c.message) << c.code;
    EXPECT_EQ(property(*manager, "hasErrors"), c.state) << c.code;
  }
  network.onPump = nullptr;

  // "Rescan All" clears the state and keeps the message.
  network.onPump = [this] { network.reportError(1003, "10.0.0.9", 4000, 0); };
  pass();
  network.onPump = nullptr;
  EXPECT_EQ(property(*manager, "hasErrors"), 1);
  CommandMsg rescan{CString("Network"), CString("Rescan All")};
  EXPECT_TRUE(manager->interpretCommand(rescan));
  EXPECT_EQ(network.rescans, 1);
  EXPECT_EQ(property(*manager, "hasErrors"), 0);
  EXPECT_EQ(parameterText(*manager, "errorMessage"), "Limited or no connectivity to \"KR7 10.0.0.9\".");
  CommandMsg simulate{CString("Network"), CString("Simulate Errors")};
  EXPECT_TRUE(manager->interpretCommand(simulate));
  EXPECT_EQ(network.simulatedErrors, 1);
}

TEST_F(NetworkManagerTest, StopSaysGoodbyeToEveryItemAndPumpsOnceMore) {
  manager->startDiscovery();
  EXPECT_EQ(RunLoop::instance().countIdleTasks(), 1);
  network.onPump = [this] {
    network.announce(11, "QV410");
    network.announce(13, "KR7");
  };
  pass();
  network.onPump = nullptr;
  ObjectReference<TestItem> first(manager->item(0)), second(manager->item(1));
  SignalLog signals(*manager);
  const int pumps = network.pumps;
  manager->stopDiscovery();
  EXPECT_EQ(signals.ids, (std::vector<std::string>{"itemRemoved", "itemRemoved"}));
  EXPECT_EQ(first->disconnects, std::vector<bool>{true});
  EXPECT_TRUE(first->isRemoved());
  EXPECT_EQ(first->getManager(), nullptr);
  EXPECT_EQ(manager->getCollection()->countItems(), 0);
  EXPECT_EQ(network.pumps, pumps + 1);
  EXPECT_EQ(network.stops, 1);
  EXPECT_TRUE(network.serverListeners.empty());
  EXPECT_EQ(RunLoop::instance().countIdleTasks(), 0);
  EXPECT_FALSE(manager->isStarted());
}

TEST_F(NetworkManagerTest, TheRunLoopSleepsUntilTheLibraryHasWork) {
  RunLoop& loop = RunLoop::instance();
  manager->startDiscovery();
  network.timeout = 250;
  // The browser reads the clock after the loop did: a millisecond may pass.
  EXPECT_LE(loop.computeWait(), 251);
  EXPECT_GE(loop.computeWait(), 240);
  network.timeout = -1;
  EXPECT_EQ(loop.computeWait(), loop.getMaxWait());
  // A readable descriptor of the library wakes the loop at once.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  network.descriptors = {{fds[0], POLLIN, 0}};
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  const int pumps = network.pumps;
  EXPECT_TRUE(loop.runUntil([&] { return network.pumps > pumps + 1; }, 500));
  network.descriptors.clear();
  ::close(fds[0]);
  ::close(fds[1]);
}

// While meters stream, the loop reads the sockets once per pace instead of
// waking for every record: right after a pass that found input waiting it
// neither waits on the library's descriptors nor sleeps past the end of the
// pace.
TEST_F(NetworkManagerTest, AfterAPassWithInputTheLoopLeavesTheSocketsForThePace) {
  FakeClock clock(5000);
  int64_t& now = clock.now;
  RunLoop& loop = RunLoop::instance();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "x", 1), 1);  // a record waiting, never read by the stand-in
  network.descriptors = {{fds[0], POLLIN, 0}};
  manager->startDiscovery();
  network.timeout = -1;
  EXPECT_EQ(loop.computeWait(), loop.getMaxWait());
  loop.processPendingEvents();  // offers the sockets, then passes
  EXPECT_EQ(network.descriptorQueries, 1);
  const int pumps = network.pumps;
  EXPECT_EQ(loop.computeWait(), NetworkPresentationManager::kInputPaceMs);
  now += NetworkPresentationManager::kInputPaceMs - 1;
  loop.processPendingEvents();  // within the pace: not offered
  EXPECT_EQ(network.descriptorQueries, 1);
  EXPECT_EQ(network.pumps, pumps + 1);
  now += NetworkPresentationManager::kInputPaceMs;
  EXPECT_EQ(loop.computeWait(), loop.getMaxWait());  // past the pace: the sockets wake the loop again
  loop.processPendingEvents();
  EXPECT_EQ(network.descriptorQueries, 2);
  // A transfer under way (timed work every 50 ms) is not paced.
  network.timeout = NetworkPresentationManager::kExchangeMs;
  loop.processPendingEvents();
  EXPECT_EQ(network.descriptorQueries, 3);
  EXPECT_EQ(loop.computeWait(), NetworkPresentationManager::kExchangeMs);
  network.descriptors.clear();
  ::close(fds[0]);
  ::close(fds[1]);
}

// A pass that found nothing waiting starts no pace: the loop sleeps on the
// sockets at once. (Each pass used to start one, so an idle program woke at
// the end of every pace, a hundred times a second, for ever.)
TEST_F(NetworkManagerTest, AQuietPassStartsNoPace) {
  FakeClock clock(5000);
  int64_t& now = clock.now;
  RunLoop& loop = RunLoop::instance();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  network.descriptors = {{fds[0], POLLIN, 0}};
  manager->startDiscovery();
  network.timeout = -1;
  for (int pass = 1; pass <= 3; ++pass) {
    loop.processPendingEvents();
    EXPECT_EQ(loop.computeWait(), loop.getMaxWait()) << pass;
    EXPECT_EQ(network.descriptorQueries, pass);  // offered before every sleep
    now += 1;
  }
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  loop.processPendingEvents();
  EXPECT_EQ(loop.computeWait(), NetworkPresentationManager::kInputPaceMs);
  network.descriptors.clear();
  ::close(fds[0]);
  ::close(fds[1]);
}
