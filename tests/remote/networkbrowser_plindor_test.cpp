// The network browser against real plindor processes on discovery ports of
// their own: the run loop waits on the network library and turns; speakers
// of two models are listed with what they announced, a killed one leaves
// the list within the time-out and comes back when it starts again, and
// stopping discovery says goodbye to every device.

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "platform/gui/loop/runloop.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/network/networkitem.h"
#include "remote/network/networkitemcollection.h"
#include "remote/network/networkpresentationmanager.h"
#include "tests/platform/zelnet/testnetworksettings.h"
#include "tests/remote/remotetestsupport.h"
#include "tests/remote/subscribeditem.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

// Runs a browser in this process against speaker processes it starts itself, all tied together by
// one port range. The fixture picks the range, gives it to the network manager and passes it to
// each process through its environment. Tests then turn the run loop until the browser's list, or
// a process's output, shows the expected state, since discovery and time-outs advance only while
// the loop turns.
constexpr int kProbeMs = 250;
constexpr int kStartTimeout = 8000;  // ms; the sanitizers slow plindor's start

class Browser : public NetworkPresentationManager {
 public:
  Browser(NetworkManager& network, bool subscribe)
      : NetworkPresentationManager(String("SpeakerNetwork"), &network), network_(network), subscribe_(subscribe) {}
  ObjectReference<NetworkItem> createItem(ServerDescription* d) override {
    // A null item keeps a device of another type out of the list.
    if (d->deviceType.compare(String("SPK")) != 0) return nullptr;
    if (subscribe_) return makeObject<SubscribedItem>(d, network_);
    return makeObject<NetworkItem>(d);
  }
  // Gives the first item of that name, or null. The list holds the item, so look it up again after
  // turning the loop, which may have removed it.
  NetworkItem* find(const char* name) const {
    for (int32_t i = 0; i < getCollection()->countItems(); ++i)
      if (NetworkItem* item = getCollection()->getItem(i); toUtf8(item->getDescription()->name) == name) return item;
    return nullptr;
  }

 private:
  NetworkManager& network_;
  bool subscribe_;
};

class NetworkBrowserPlindor : public ::testing::Test {
 protected:
  void SetUp() override {
    // A base of 0 means no range was found; the fatal assertion then keeps the test body from
    // running.
    portBase = freePortRange(47000, 300, 10);
    ASSERT_NE(portBase, 0);
    network = std::make_unique<NetworkManager>(zelTestSettings(portBase, 6, 4, kProbeMs));
  }
  void TearDown() override {
    // The browser uses the network manager, so it is stopped and released while that still exists;
    // the pump then delivers messages still queued. It is null when a test ended before making
    // one.
    if (browser) browser->stopDiscovery();
    browser.reset();
    pump();
  }

  std::unique_ptr<PlindorProcess> startPlindor(const char* model) {
    // The counter gives every start a path of its own: the first test uses QV410-1, KR7-2 and, for
    // the restart, KR7-3.
    auto p = std::make_unique<PlindorProcess>(home.path() + "/" + model + "-" + std::to_string(++started));
    p->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
    // The counts 6 and 4 repeat those given to the network manager in SetUp; change them together.
    p->setEnvironment("ZELNET_PORT_COUNT", "6");
    p->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
    p->setEnvironment("PLINDOR_EXIT_DELAY_MS", "100");
    // ASSERT_TRUE would not compile here, as it returns without a value.
    EXPECT_TRUE(p->start({model}));
    return p;
  }
  /// Turns the run loop (which sleeps on the library) until done or timeoutMs.
  bool loopUntil(const std::function<bool()>& done, int timeoutMs) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }

  TestHome home{"dovrin-browser-e2e"};
  uint16_t portBase = 0;
  int started = 0;
  std::unique_ptr<NetworkManager> network;
  ObjectReference<Browser> browser;
};

}  // namespace

TEST_F(NetworkBrowserPlindor, ListsTwoModelsLosesAKilledOneAndFindsItAgain) {
  auto qv410 = startPlindor("QV410");
  auto kr7 = startPlindor("KR7");
  browser = makeObject<Browser>(*network, false);
  browser->startDiscovery();
  ASSERT_TRUE(browser->isStarted());
  ASSERT_TRUE(loopUntil([&] { return browser->getCollection()->countItems() == 2; }, kStartTimeout))
      << qv410->output() << kr7->output();
  struct Expected {
    const char* name;
    const char* serial;
  } expected[] = {{"QV410", "123456789"}, {"KR7", "444444444"}};
  // Looked up by name because the two processes may be discovered in either order.
  for (const Expected& e : expected) {
    NetworkItem* item = browser->find(e.name);
    ASSERT_NE(item, nullptr) << e.name;
    const ServerDescription& d = *item->getDescription();
    EXPECT_EQ(toUtf8(d.deviceType), "SPK");
    EXPECT_EQ(toUtf8(d.identifier), e.serial);
    EXPECT_EQ(toUtf8(d.address), "127.0.0.1");
    EXPECT_NE(d.port, 0);
    Variant remote;
    ASSERT_TRUE(item->getProperty(remote, CString("isRemote")));
    EXPECT_EQ(remote.asInt(), 0);
  }

  // Killed, KR7 says no goodbye: its item goes once it missed three rounds.
  ASSERT_TRUE(kr7->signal(SIGKILL));
  const int64_t killed = nowMs();
  ASSERT_TRUE(loopUntil([&] { return browser->find("KR7") == nullptr; }, 5000));
  // With 250 ms probes the bound is 750 + 125 + 500 = 1375 ms. The wait above allows 5000, so a
  // removal that is merely late fails here with its measured time.
  EXPECT_LE(nowMs() - killed, 3 * kProbeMs + kProbeMs / 2 + 500);
  EXPECT_NE(browser->find("QV410"), nullptr);

  kr7 = startPlindor("KR7");
  ASSERT_TRUE(loopUntil([&] { return browser->find("KR7") != nullptr; }, kStartTimeout)) << kr7->output();
  EXPECT_EQ(browser->getCollection()->countItems(), 2);
}

TEST_F(NetworkBrowserPlindor, StoppingDiscoverySaysGoodbyeToEveryDevice) {
  auto qv410 = startPlindor("QV410");
  browser = makeObject<Browser>(*network, true);
  browser->startDiscovery();
  // Stopping earlier could leave the device with no attachment to end, and so no goodbye to
  // report.
  ASSERT_TRUE(loopUntil([&] { return qv410->output().find("attached to server") != std::string::npos; }, kStartTimeout))
      << qv410->output();
  browser->stopDiscovery();
  EXPECT_TRUE(qv410->waitForOutput("removed from server", 3000)) << qv410->output();
  const std::string output = qv410->output();
  // Tells a real goodbye from a device that merely gave up waiting.
  EXPECT_EQ(output.find("TIMED OUT"), std::string::npos);
  // Equal first and last positions mean a single occurrence. They would also match if the text
  // were missing, which the wait above rules out.
  EXPECT_EQ(output.find("removed from server"), output.rfind("removed from server"));  // once
  EXPECT_EQ(browser->getCollection()->countItems(), 0);
}
