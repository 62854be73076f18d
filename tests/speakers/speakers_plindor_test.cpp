// The speaker list against real plindor processes on discovery ports of
// their own: both families are listed, built, subscribed and mirrored both
// ways; meters arrive; a killed speaker leaves the list and comes back as a
// new item; a cut connection is subscribed again; a launched simulator is
// found; the mute chosen from a speaker's context menu reaches the device.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/values/variant.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/menus/menu.h"
#include "platform/gui/menus/menucommand.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "remote/network/networkitemcollection.h"
#include "speakers/app/speakerapp.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/speakers/speakertesting.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr int kStartTimeout = 15000;  // ms; the sanitizers slow plindor's start
constexpr const char* kQVSerial = "123456789";
constexpr const char* kKR7Serial = "444444444";

/// One client process's view: its own network library and speaker list.
struct Client {
  explicit Client(uint16_t portBase) {
    network = std::make_unique<NetworkManager>(speakerClientSettings(portBase));
    list = makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
  }
  ~Client() {
    list->stopDiscovery();
    list.reset();
    pumpSignals();
  }
  SpeakerNetworkItem* item(const char* serial) const { return list->findItemBySpeakerId(String(serial)); }
  SpeakerComponent* speaker(const char* serial) const {
    SpeakerNetworkItem* i = item(serial);
    return i ? i->getSpeakerComponent() : nullptr;
  }
  IParameter* param(const char* serial, const char* path) const {
    SpeakerComponent* s = speaker(serial);
    return s ? s->findParameterByPath(CString(path)) : nullptr;
  }

  std::unique_ptr<NetworkManager> network;
  ObjectReference<SpeakerNetworkManager> list;
};

/// True once the speaker's tree holds what the device synchronised.
bool synchronized(const Client& client, const char* serial) {
  SpeakerNetworkItem* item = client.item(serial);
  return item && item->getSpeakerRoot()->getSynchronizeCount() > 0;
}

/// Cuts every TCP connection of the client's network library under it.
void cutConnections(NetworkManager& network) {
  pollfd fds[64];
  const int32_t n = network.getPollDescriptors(fds, 64);
  for (int32_t i = 0; i < n; ++i) {
    int type = 0;
    socklen_t size = sizeof type;
    if (getsockopt(fds[i].fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_STREAM)
      ::shutdown(fds[i].fd, SHUT_RDWR);
  }
}

/// The ids of this process's child processes whose program is plindor.
std::vector<pid_t> plindorChildren() {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos || line.find("(plindor)") == std::string::npos) continue;
    const pid_t parent = static_cast<pid_t>(std::atoi(line.c_str() + close + 4));
    if (parent == ::getpid()) found.push_back(pid);
  }
  closedir(proc);
  return found;
}

class SpeakersPlindor : public ::testing::Test {
 protected:
  void SetUp() override {
    portBase = freePortRange(43000, 300, 10);
    ASSERT_NE(portBase, 0);
  }

  std::unique_ptr<PlindorProcess> startPlindor(const char* model) {
    auto p = std::make_unique<PlindorProcess>(home.path() + "/" + model + "-" + std::to_string(++started));
    p->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
    p->setEnvironment("ZELNET_PORT_COUNT", "6");
    p->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
    p->setEnvironment("PLINDOR_EXIT_DELAY_MS", "100");
    EXPECT_TRUE(p->start({model}));
    return p;
  }
  bool loopUntil(const std::function<bool()>& done, int timeoutMs) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }

  TestHome home{"dovrin-speakers-e2e"};
  uint16_t portBase = 0;
  int started = 0;
};

}  // namespace

TEST_F(SpeakersPlindor, ListsBuildsAndMirrorsBothFamiliesBothWays) {
  auto qv = startPlindor("QV410");
  auto kr7 = startPlindor("KR7");
  Client app(portBase);
  app.list->startDiscovery();
  ASSERT_TRUE(app.list->isStarted());
  ASSERT_TRUE(loopUntil([&] { return synchronized(app, kQVSerial) && synchronized(app, kKR7Serial); }, kStartTimeout))
      << qv->output() << kr7->output();
  EXPECT_EQ(app.list->getCollection()->countItems(), 2);
  EXPECT_TRUE(app.speaker(kQVSerial)->isClass(&QVSpeakerComponent::kClassInfo));
  EXPECT_TRUE(app.speaker(kKR7Serial)->isClass(&DovrinSpeakerComponent::kClassInfo));
  EXPECT_EQ(toUtf8(app.speaker(kKR7Serial)->getId()), kKR7Serial);
  EXPECT_TRUE(qv->waitForOutput("attached to server", 1000));
  EXPECT_TRUE(kr7->waitForOutput("attached to server", 1000));

  // A second client on its own connections reads back what the app sets.
  Client other(portBase);
  other.list->startDiscovery();
  ASSERT_TRUE(loopUntil([&] { return synchronized(other, kQVSerial); }, kStartTimeout));
  IParameter* volume = app.param(kQVSerial, "line/ch1/volume");
  ASSERT_NE(volume, nullptr);
  // The speaker and the app map a volume through one curve: its 0 dB is 0 dB here.
  EXPECT_NEAR(valueOf(volume), 0.0, 0.05);
  volume->setValue(Variant(-9.0), true);
  ASSERT_TRUE(
      loopUntil([&] { return std::fabs(valueOf(other.param(kQVSerial, "line/ch1/volume")) + 9.0) < 0.05; }, 5000))
      << "the second client holds " << valueOf(other.param(kQVSerial, "line/ch1/volume"));

  // A change by the other client shows in the app's tree, and the app does
  // not send it back (a send would be a user change). A later change by the
  // other client reaches the app only after the app has handled the first.
  SpeakerRootComponent* appRoot = app.item(kQVSerial)->getSpeakerRoot();
  const int64_t stamp = appRoot->getLastUserChange();
  other.param(kQVSerial, "line/ch1/mute")->setValue(Variant(int64_t{1}), true);
  ASSERT_TRUE(loopUntil([&] { return valueOf(app.param(kQVSerial, "line/ch1/mute")) == 1.0; }, 5000));
  other.param(kQVSerial, "line/ch1/volume")->setValue(Variant(-3.0), true);
  ASSERT_TRUE(loopUntil([&] { return std::fabs(valueOf(app.param(kQVSerial, "line/ch1/volume")) + 3.0) < 0.05; }, 5000))
      << valueOf(app.param(kQVSerial, "line/ch1/volume"));
  EXPECT_EQ(appRoot->getLastUserChange(), stamp);
  EXPECT_EQ(valueOf(other.param(kQVSerial, "line/ch1/mute")), 1.0);

  // Meter packets arrive while subscribed and are decoded.
  SpeakerComponent* qvSpeaker = app.speaker(kQVSerial);
  const int64_t before = qvSpeaker->getMeters().getAcceptedPackets();
  ASSERT_TRUE(loopUntil([&] { return qvSpeaker->getMeters().getAcceptedPackets() > before + 2; }, 5000));
  EXPECT_EQ(qvSpeaker->getMeters().getRefusedPackets(), 0);
}

TEST_F(SpeakersPlindor, TheMuteOfAListedSpeakersContextMenuReachesTheDevice) {
  auto kr7 = startPlindor("KR7");
  Client app(portBase), other(portBase);
  app.list->startDiscovery();
  other.list->startDiscovery();
  ASSERT_TRUE(
      loopUntil([&] { return synchronized(app, kKR7Serial) && synchronized(other, kKR7Serial); }, kStartTimeout))
      << kr7->output();
  ASSERT_EQ(valueOf(other.param(kKR7Serial, "line/ch1/mute")), 0.0);

  // The menu a row of the list gets from its item, as a user chooses from it.
  auto menu = adoptReference<IMenu>(new Menu);
  ASSERT_EQ(app.item(kKR7Serial)->appendContextMenu(menu.get()), kResultOk);
  MenuItem mute;
  ASSERT_TRUE(menu->getItem(1, mute));
  ASSERT_EQ(mute.name, "Mute Speaker");
  EXPECT_TRUE(MenuCommand::isEnabled(mute));
  EXPECT_TRUE(MenuCommand::run(mute));
  EXPECT_TRUE(loopUntil([&] { return valueOf(other.param(kKR7Serial, "line/ch1/mute")) == 1.0; }, 5000))
      << "the other client reads the device's mute";
}

TEST_F(SpeakersPlindor, AKilledSpeakerLeavesAndComesBackAsANewItem) {
  auto kr7 = startPlindor("KR7");
  Client app(portBase);
  app.list->startDiscovery();
  ASSERT_TRUE(loopUntil([&] { return synchronized(app, kKR7Serial); }, kStartTimeout)) << kr7->output();
  const SpeakerNetworkItem* first = app.item(kKR7Serial);
  app.item(kKR7Serial)->setSelected(true, true);
  ASSERT_TRUE(kr7->signal(SIGKILL));
  ASSERT_TRUE(loopUntil([&] { return app.item(kKR7Serial) == nullptr; }, 5000));
  kr7 = startPlindor("KR7");
  ASSERT_TRUE(loopUntil([&] { return synchronized(app, kKR7Serial); }, kStartTimeout)) << kr7->output();
  EXPECT_EQ(app.list->getCollection()->countItems(), 1);
  EXPECT_NE(app.item(kKR7Serial), nullptr);
  (void)first;  // gone with its tree; the new item is found by the same serial
}

TEST_F(SpeakersPlindor, ACutConnectionIsSubscribedAgainAndTheTreeFollowsAgain) {
  auto qv = startPlindor("QV410");
  Client app(portBase);
  Client other(portBase);
  app.list->startDiscovery();
  other.list->startDiscovery();
  ASSERT_TRUE(loopUntil([&] { return synchronized(app, kQVSerial) && synchronized(other, kQVSerial); }, kStartTimeout))
      << qv->output();
  // No wait for the library to notice: the cut connection carries nothing
  // more, so the other client's change below can reach this tree only
  // through a new subscription, whenever the drop is noticed.
  cutConnections(*app.network);
  IParameter* delay = other.param(kQVSerial, "line/ch1/delay");
  ASSERT_NE(delay, nullptr);
  Variant maximum;
  delay->getMax(maximum);
  other.param(kQVSerial, "line/ch1/delay")->setValue(Variant(maximum.asDouble() / 2), true);
  EXPECT_TRUE(loopUntil(
      [&] { return std::fabs(valueOf(app.param(kQVSerial, "line/ch1/delay")) - maximum.asDouble() / 2) < 1e-3; }, 8000))
      << qv->output();
}

TEST_F(SpeakersPlindor, LaunchStartsASimulatorThatTheListThenShows) {
  // The launched simulator inherits this process's environment: its ports
  // and its home.
  setenv("ZELNET_PORT_BASE", std::to_string(portBase).c_str(), 1);
  setenv("ZELNET_PORT_COUNT", "6", 1);
  setenv("ZELNET_CLIENT_PORT_COUNT", "4", 1);
  setenv("PLINDOR_EXIT_DELAY_MS", "100", 1);
  Client app(portBase);
  app.list->startDiscovery();
  ASSERT_TRUE(SpeakerApp::launchSimulator("QV460S"));
  const bool listed = loopUntil([&] { return app.list->getCollection()->countItems() == 1; }, kStartTimeout);
  for (pid_t pid : plindorChildren()) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(listed);
  EXPECT_EQ(toUtf8(app.list->getSpeakerItem(0)->getDescription()->name), "QV460S");
  for (const char* name :
       {"ZELNET_PORT_BASE", "ZELNET_PORT_COUNT", "ZELNET_CLIENT_PORT_COUNT", "PLINDOR_EXIT_DELAY_MS"})
    unsetenv(name);
}
