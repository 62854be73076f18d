// The client root against a real plindor process on discovery ports of its
// own: a "Speaker" tree subscribes to a simulated QV410, receives its whole
// state, and exchanges changes with it and with a second client.
//
// What each client sends goes through a counting layer on its network
// manager: what it counts is exactly what plindor receives from that client.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "core/attributes/attributes.h"
#include "params/parameters/iparameter.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "protocol/protocolrecords.h"
#include "remote/builder/componentbuilder.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/client/paramwireaccess.h"
#include "remote/protocol/messageattributes.h"
#include "remote/protocol/messagecompressor.h"
#include "remote/protocol/messagepacket.h"
#include "tests/platform/zelnet/testnetworksettings.h"
#include "tests/remote/remotetestsupport.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr int kDiscoverTimeout = 8000;  // ms
constexpr int kSyncTimeout = 5000;      // ms

/// A network manager that counts the records its client sends, by code and
/// by path, on their way to the real one.
class CountingNetwork final : public INetworkManager {
 public:
  explicit CountingNetwork(NetworkManager& inner) : inner_(inner) {}
  std::map<uint32_t, int> sent;
  std::map<std::string, int> sentPaths;
  std::map<uint32_t, int> keepAlivesTo;  // by server id
  int values() const { return count(kPacketVP) + count(kPacketSP) + count(kPacketCP); }
  int count(uint32_t code) const {
    auto it = sent.find(code);
    return it == sent.end() ? 0 : it->second;
  }

  int32_t send(const PacketHeader* packet, int32_t flags) override {
    ++sent[packet->code];
    if (packet->code == kPacketAK) ++keepAlivesTo[packet->receiver];
    if (packet->code == kPacketVP || packet->code == kPacketSP || packet->code == kPacketCP)
      ++sentPaths[std::string(readText(reinterpret_cast<const ParamValuePacket*>(packet)->path))];
    return inner_.send(packet, flags);
  }
  int32_t start(int32_t flags) override { return inner_.start(flags); }
  void stop() override { inner_.stop(); }
  void setLocalName(const char* name) override { inner_.setLocalName(name); }
  int32_t addServerListener(IServerListener* l) override { return inner_.addServerListener(l); }
  int32_t removeServerListener(IServerListener* l) override { return inner_.removeServerListener(l); }
  int32_t addErrorListener(IErrorListener* l) override { return inner_.addErrorListener(l); }
  int32_t removeErrorListener(IErrorListener* l) override { return inner_.removeErrorListener(l); }
  int32_t getServerRecord(uint32_t id, ServerRecord& r) override { return inner_.getServerRecord(id, r); }
  void pump() override { inner_.pump(); }
  int32_t rescan(int32_t flags) override { return inner_.rescan(flags); }
  void simulateErrors() override { inner_.simulateErrors(); }
  int32_t addLinkHandler(uint32_t& id, IEventHandler* h) override { return inner_.addLinkHandler(id, h); }
  int32_t removeLinkHandler(IEventHandler* h) override { return inner_.removeLinkHandler(h); }
  int32_t openLink(uint32_t link, uint32_t server, int32_t open, int32_t was) override {
    return inner_.openLink(link, server, open, was);
  }
  int32_t defaultHandling(void* c, const PacketHeader* p) override { return inner_.defaultHandling(c, p); }
  void resume(int32_t flags) override { inner_.resume(flags); }
  void suspend(int32_t ms) override { inner_.suspend(ms); }
  int32_t getPollDescriptors(pollfd* fds, int32_t capacity) override {
    return inner_.getPollDescriptors(fds, capacity);
  }
  int32_t getTimeout() override { return inner_.getTimeout(); }
  int32_t wait(int32_t ms) override { return inner_.wait(ms); }

 private:
  NetworkManager& inner_;
};

/// A root that counts what its link brings.
class CountingRoot : public ClientRootComponent {
 public:
  CountingRoot(INetworkManager* network, IFileTransferManager* files) : ClientRootComponent(String(), network, files) {}
  void applySyncData(MessageAttributes* message) override {
    ++syncs;
    ClientRootComponent::applySyncData(message);
    if (watched) watchedAfterSync.push_back(ParamWireAccess::getDisplayPosition(watched));
  }
  void onSubscriptionReply(MessageAttributes& message) override {
    ++replies;
    ClientRootComponent::onSubscriptionReply(message);
  }
  void onSubscriptionLost(MessageAttributes& message) override {
    ++lost;
    ClientRootComponent::onSubscriptionLost(message);
  }
  int syncs = 0, replies = 0, lost = 0;
  /// A parameter whose position is noted right after each "Synchronize".
  IParameter* watched = nullptr;
  std::vector<float> watchedAfterSync;
};

/// One client process: its own network manager (and so its own connection
/// to plindor) and a "Speaker" tree; it also stands for the tree's owner,
/// hearing the network's server and error reports.
class Client : public IServerListener, public IErrorListener {
 public:
  explicit Client(uint16_t portBase) : manager(settings(portBase)), counting(manager) {
    manager.setReportFunction([](void*, const char*) {}, nullptr);
    EXPECT_EQ(manager.addServerListener(this), 0);
    EXPECT_EQ(manager.addErrorListener(this), 0);
    EXPECT_EQ(manager.start(0), 0);
    root = makeObject<CountingRoot>(&counting, &manager.getFileTransferManager());
    EXPECT_TRUE(ComponentBuilder::buildFromTemplate(root.get(), "Speaker", &RemoteComponent::kClassInfo));
  }
  ~Client() {
    root.reset();
    EXPECT_EQ(manager.removeErrorListener(this), 0);
    EXPECT_EQ(manager.removeServerListener(this), 0);
    manager.stop();
  }

  static Settings settings(uint16_t portBase) { return zelTestSettings(portBase, 4, Settings{}.clientPortCount, 200); }

  void serverAvailable(uint32_t id, const ServerInfo& info) override {
    if (info.name && std::string(info.name) == "QV410") serverId = id;
  }
  void serverUnavailable(uint32_t id) override {
    if (id == serverId) gone = true;
  }
  void serverChanged(uint32_t) override {}
  void errorReported(const NetworkErrorInfo& info) override { errors.push_back(info.code); }

  IParameter* param(const char* path) const { return root->findParameterByPath(CString(path)); }

  NetworkManager manager;
  CountingNetwork counting;
  ObjectReference<CountingRoot> root;
  bool idle = true;  ///< runs the root's idle processing (keep-alives) while pumping
  /// One run of the root's idle processing: the clock just before and just
  /// after it, and the keep-alives sent to serverId so far.
  struct IdleRun {
    int64_t start, end;
    int keepAlives;
  };
  bool recordIdle = false;  ///< notes every idle run in idleRuns
  std::vector<IdleRun> idleRuns;
  uint32_t serverId = 0;
  bool gone = false;
  std::vector<int32_t> errors;
};

/// A root that calls onArrival at each message from its device, before
/// decoding it.
class ArrivalRoot : public CountingRoot {
 public:
  using CountingRoot::CountingRoot;
  void onMessagePacket(const Korvalis::ZEL::MessagePacket& record) override {
    if (onArrival) onArrival();
    CountingRoot::onMessagePacket(record);
  }
  std::function<void()> onArrival;
};

/// A device that answers nothing and sends whoever spoke to it message
/// bodies inflating past the cap: each costs its receiver the whole cap of
/// inflation before it is refused. It runs on a thread of its own, as a
/// device elsewhere would, so that what it sends keeps coming while the
/// client is busy.
class BombDevice : public IEventHandler {
 public:
  explicit BombDevice(const Settings& settings) : manager_(settings) {
    manager_.setReportFunction([](void*, const char*) {}, nullptr);
    EXPECT_EQ(manager_.start(0), 0);
    const ServerRegistration registration{24, "KR7", "SPK", nullptr, "BOMB-1", 0};
    EXPECT_EQ(manager_.registerServer(id, this, registration, 0), 0);
    const std::vector<uint8_t> spaces(MessageAttributes::kMaxInflatedBody + 1, ' ');
    EXPECT_TRUE(MessageCompressor::current()->deflate(spaces.data(), spaces.size(), bomb_));
    thread_ = std::thread([this] { run(); });
  }
  ~BombDevice() {
    stop_ = true;
    thread_.join();
  }
  /// Sends count more bombs to every client that spoke to it, at once.
  void burst(int count) { burst_ += count; }
  bool heardFromAClient() const { return heard_; }
  uint32_t id = 0;

 private:
  // On the device's thread.
  int32_t handlePacket(void*, const PacketHeader* packet) override {
    clients_.insert(packet->sender);
    heard_ = true;
    return 0;
  }
  void run() {
    while (!stop_) {
      (void)manager_.wait(5);
      manager_.processEvents();
      const int count = burst_.exchange(0);
      for (uint32_t client : clients_)
        for (int i = 0; i < count; ++i) {
          Korvalis::ZEL::MessagePacket m{
              {kPacketMZ, kMessageRecordSize, id, client}, bomb_.data(), uint32_t(bomb_.size())};
          (void)manager_.sendPacket(&m.header, 0);
        }
    }
  }

  NetworkManager manager_;
  std::vector<uint8_t> bomb_;
  std::set<uint32_t> clients_;
  std::atomic<int> burst_{0};
  std::atomic<bool> heard_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

/// A plain link that subscribes and keeps every message it receives,
/// decoded by the codec alone: plindor's own account of its state.
class Reader : public IEventHandler {
 public:
  explicit Reader(NetworkManager& manager) : manager_(manager) { EXPECT_EQ(manager.addLinkHandler(linkId, this), 0); }
  ~Reader() { (void)manager_.removeLinkHandler(this); }
  bool subscribe(uint32_t server) {
    serverId = server;
    EXPECT_EQ(manager_.openLink(linkId, server, 1, 0), 0);
    auto message = makeObject<MessageAttributes>("Subscribe");
    message->setInt64(CString("clientEncoding"), kPacketMZ);
    ::MessagePacket packet;
    if (!packet.encode(*message.get(), kPacketMJ)) return false;
    packet.setSender(linkId);
    packet.setReceiver(server);
    return manager_.send(packet.getRecord(), 0) == 0;
  }
  int32_t handlePacket(void*, const PacketHeader* packet) override {
    if (isMessageCode(packet->code)) {
      auto m = makeObject<MessageAttributes>();
      EXPECT_TRUE(m->decode(*reinterpret_cast<const Korvalis::ZEL::MessagePacket*>(packet)));
      if (m->getID() == "Synchronize") sync = m;
    } else if (packet->code == kPacketVP) {
      lastValues[std::string(readText(reinterpret_cast<const ParamValuePacket*>(packet)->path))] =
          reinterpret_cast<const ParamValuePacket*>(packet)->value;
    }
    return 0;
  }
  uint32_t linkId = 0;
  uint32_t serverId = 0;
  ObjectReference<MessageAttributes> sync;
  std::map<std::string, float> lastValues;

 private:
  NetworkManager& manager_;
};

class ClientRootPlindor : public ::testing::Test {
 protected:
  void SetUp() override {
    portBase = freePortRange(46000, 300, 4);
    ASSERT_NE(portBase, 0);
  }
  void TearDown() override {
    clients.clear();
    bombDevice.reset();
    pump();
  }

  void startPlindor(int clientTimeoutMs = 0) {
    plindor = std::make_unique<PlindorProcess>(home.path() + "/plindor");
    plindor->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
    plindor->setEnvironment("ZELNET_PORT_COUNT", "4");
    plindor->setEnvironment("PLINDOR_EXIT_DELAY_MS", "100");
    if (clientTimeoutMs) plindor->setEnvironment("PLINDOR_CLIENT_TIMEOUT_MS", std::to_string(clientTimeoutMs));
    ASSERT_TRUE(plindor->start({"QV410"}));
  }

  Client& addClient() {
    clients.push_back(std::make_unique<Client>(portBase));
    return *clients.back();
  }

  /// Pumps every client (and runs their roots' idle processing) until
  /// condition holds or timeoutMs pass; answers the condition.
  bool pumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    const int64_t end = nowMs() + timeoutMs;
    for (;;) {
      ++passes;
      for (auto& c : clients) {
        c->manager.pump();
        if (!c->idle) continue;
        const int64_t start = nowMs();
        c->root->onIdle();
        if (c->recordIdle) c->idleRuns.push_back({start, nowMs(), c->counting.keepAlivesTo[c->serverId]});
      }
      if (condition()) return true;
      if (nowMs() >= end) return false;
      clients.front()->manager.wait(5);
    }
  }
  void pumpFor(int ms) {
    pumpUntil([] { return false; }, ms);
  }

  /// Discovers plindor, subscribes and waits for the whole state.
  void subscribe(Client& c) {
    ASSERT_TRUE(pumpUntil([&] { return c.serverId != 0; }, kDiscoverTimeout)) << plindor->output();
    ASSERT_TRUE(c.root->subscribe(c.serverId));
    ASSERT_TRUE(pumpUntil([&] { return c.root->syncs > 0 && c.root->replies > 0; }, kSyncTimeout));
  }

  TestHome home{"dovrin-client-e2e"};
  uint16_t portBase = 0;
  std::unique_ptr<PlindorProcess> plindor;
  std::vector<std::unique_ptr<Client>> clients;
  std::unique_ptr<BombDevice> bombDevice;
  int passes = 0;  ///< of pumpUntil over the clients
};

/// Compares every value of plindor's structure (or the latest value it
/// reported since) with the tree; answers the number compared and lists the
/// differences.
int compareTree(const Attributes& structure, const std::string& path, const std::map<std::string, float>& latest,
                ClientRootComponent& root, std::vector<std::string>& differences) {
  int compared = 0;
  const Attributes* states = structure.getAttributes(CString("states"));
  if (const Attributes* values = structure.getAttributes(CString("values"))) {
    for (int32_t i = 0; i < values->countAttributes(); ++i) {
      const Attribute* entry = values->at(i);
      const std::string where = path + entry->getName().str();
      IParameter* p = root.findParameterByPath(CString(where.c_str()));
      if (!p || !p->hasFlag(ParamFlags::kPublic)) {
        differences.push_back(where + ": not in the tree");
        continue;
      }
      ++compared;
      Variant v = entry->getValue();
      if (auto it = latest.find(where); it != latest.end()) v = it->second;
      if (v.isString()) {
        String text;
        p->toString(text);
        if (!(text == v.asString())) differences.push_back(where + ": text differs");
      } else if (p->getType() == ParamType::kColor) {
        if (ParamWireAccess::getColor(p) != static_cast<uint32_t>(v.asInt64()))
          differences.push_back(where + ": colour differs");
      } else if (std::fabs(ParamWireAccess::getDisplayPosition(p) - v.asFloat()) > 1e-5f) {
        differences.push_back(where + ": " + std::to_string(ParamWireAccess::getDisplayPosition(p)) + " vs " +
                              std::to_string(v.asFloat()));
      }
      Variant state;
      const bool disabled = states && states->getAttribute(state, entry->getName()) && (state.asInt64() & 1);
      if (p->isEnabled() == disabled) differences.push_back(where + ": enabled state differs");
    }
  }
  if (const Attributes* children = structure.getAttributes(CString("children")))
    for (int32_t i = 0; i < children->countAttributes(); ++i)
      if (const auto* child = unknownCast<Attributes>(children->at(i)->getValue().asObject()))
        compared += compareTree(*child, path + children->at(i)->getName().str() + "/", latest, root, differences);
  return compared;
}

}  // namespace

TEST_F(ClientRootPlindor, TheTreeHoldsPlindorsStateAndChangesTravelBothWaysWithoutEcho) {
  startPlindor();
  // A second client moves plindor away from its defaults first.
  Client& second = addClient();
  subscribe(second);
  const char* const edited[] = {"line/ch1/volume", "line/ch1/mute", "line/ch1/delay", "line/ch1/name"};
  for (const char* path : edited) {
    IParameter* p = second.param(path);
    ASSERT_NE(p, nullptr) << path;
    if (p->getType() == ParamType::kString)
      p->fromString(String("Bühne links", TextEncoding::UTF8), true);
    else
      p->setNormalized(1.f, true);
  }
  // The first client's tree, after "Synchronize", holds every value plindor
  // holds (its meters move by themselves: the latest value it reported
  // counts); the edited ones differ from the model's defaults.
  Client& first = addClient();
  Reader reader(first.manager);
  ASSERT_TRUE(pumpUntil([&] { return first.serverId != 0; }, kDiscoverTimeout));
  ASSERT_TRUE(reader.subscribe(first.serverId));
  ASSERT_TRUE(pumpUntil([&] { return reader.sync.get() != nullptr; }, kSyncTimeout));
  std::vector<std::string> differences;
  (void)compareTree(*reader.sync.get(), "", reader.lastValues, *first.root.get(), differences);
  for (const char* path : edited)
    EXPECT_NE(std::count_if(differences.begin(), differences.end(),
                            [&](const std::string& d) { return d.rfind(std::string(path) + ":", 0) == 0; }),
              0)
        << path;

  subscribe(first);
  int compared = 0;
  EXPECT_TRUE(pumpUntil(
      [&] {
        differences.clear();
        compared = compareTree(*reader.sync.get(), "", reader.lastValues, *first.root.get(), differences);
        return differences.empty();
      },
      3000))
      << differences.size() << " differences, first: " << differences.front();
  EXPECT_GT(compared, 150);
  // Nothing the clients applied from the device went back to it.
  EXPECT_EQ(first.counting.values(), 0);

  // A change on the first client reaches plindor (the plain link hears
  // plindor report it) and the second client.
  IParameter* volume = first.param("line/ch1/volume");
  ParamWireAccess::setDisplayPosition(volume, 0.3f);
  volume->performUpdate();
  ASSERT_TRUE(pumpUntil(
      [&] {
        return std::fabs(ParamWireAccess::getDisplayPosition(second.param("line/ch1/volume")) - 0.3f) < 1e-5f &&
               std::fabs(reader.lastValues["line/ch1/volume"] - 0.3f) < 1e-5f;
      },
      kSyncTimeout));

  // A text changed on the second client reaches the first.
  second.param("line/ch1/name")->fromString(String("Mitte", TextEncoding::UTF8), true);
  ASSERT_TRUE(pumpUntil(
      [&] {
        String text;
        first.param("line/ch1/name")->toString(text);
        return text == String("Mitte", TextEncoding::UTF8);
      },
      kSyncTimeout));

  // plindor sends every change back to every client, the writer too; none
  // of what came back was sent again.
  pumpFor(500);
  EXPECT_EQ(first.counting.values(), 1);
  EXPECT_EQ(first.counting.sentPaths["line/ch1/volume"], 1);
  EXPECT_EQ(second.counting.values(), 5);
  EXPECT_EQ(second.counting.sentPaths["line/ch1/name"], 2);
  EXPECT_GT(first.counting.count(kPacketAK), 0);
}

// The device drops a client after a silence; plindor's test time-out (2 s
// instead of 6 s) proves in seconds what 15 s would: keep-alives every
// 1500 ms keep the subscription over several time-outs.
// plindor writes its state for a subscription before it reads what the
// client sends next: a value set right after subscribing stays as set when
// that older state arrives, and plindor's answer agrees.
TEST_F(ClientRootPlindor, AValueSetWhileTheStateIsOnItsWayIsNotUndoneByIt) {
  startPlindor();
  Client& c = addClient();
  ASSERT_TRUE(pumpUntil([&] { return c.serverId != 0; }, kDiscoverTimeout)) << plindor->output();
  IParameter* volume = c.param("line/ch1/volume");
  ASSERT_NE(volume, nullptr);
  c.root->watched = volume;
  ASSERT_TRUE(c.root->subscribe(c.serverId));
  volume->setNormalized(0.25f, true);
  const float sent = ParamWireAccess::getDisplayPosition(volume);
  ASSERT_TRUE(pumpUntil([&] { return c.root->syncs > 0 && c.root->replies > 0; }, kSyncTimeout));
  ASSERT_EQ(c.root->watchedAfterSync.size(), 1u);
  EXPECT_FLOAT_EQ(c.root->watchedAfterSync[0], sent);
  // plindor holds it: a second client reads it from plindor's own state.
  Client& other = addClient();
  subscribe(other);
  EXPECT_FLOAT_EQ(ParamWireAccess::getDisplayPosition(other.param("line/ch1/volume")), sent);
  pumpFor(1200);
  EXPECT_FLOAT_EQ(ParamWireAccess::getDisplayPosition(volume), sent);
}

TEST_F(ClientRootPlindor, KeepAlivesKeepTheSubscription) {
  constexpr int kTimeout = 2000;
  startPlindor(kTimeout);
  Client& first = addClient();
  Client& second = addClient();
  subscribe(first);
  subscribe(second);
  pumpFor(3 * kTimeout + 1000);
  EXPECT_EQ(first.root->lost, 0);
  EXPECT_EQ(second.root->lost, 0);
  // Both are still served: a change of one reaches the other.
  IParameter* mute = second.param("line/ch1/mute");
  mute->setNormalized(1.f, true);
  EXPECT_TRUE(pumpUntil([&] { return first.param("line/ch1/mute")->getNormalized() == 1.f; }, kSyncTimeout));
}

TEST_F(ClientRootPlindor, ALostSubscriptionIsRenewedAndTheTreeSynchronisedAgain) {
  startPlindor(1000);
  Client& first = addClient();
  subscribe(first);
  // A local value the device never heard of: the next "Synchronize" must
  // put the device's value back.
  IParameter* volume = first.param("line/ch1/volume");
  const float device = ParamWireAccess::getDisplayPosition(volume);
  ParamWireAccess::setDisplayPosition(volume, device > 0.5f ? 0.1f : 0.9f);

  first.idle = false;  // silence: no keep-alives
  ASSERT_TRUE(pumpUntil([&] { return first.root->lost > 0; }, 6000));
  first.idle = true;
  ASSERT_TRUE(pumpUntil([&] { return first.root->syncs >= 2 && first.root->replies >= 2; }, kSyncTimeout));
  EXPECT_FLOAT_EQ(ParamWireAccess::getDisplayPosition(volume), device);
  EXPECT_EQ(first.counting.values(), 0);
}

TEST_F(ClientRootPlindor, AKilledDeviceIsReportedToTheOwnerAndTheTreeStays) {
  startPlindor();
  Client& first = addClient();
  subscribe(first);
  IParameter* volume = first.param("line/ch1/volume");
  const float before = ParamWireAccess::getDisplayPosition(volume);
  const int32_t children = first.root->countChildren();

  ASSERT_TRUE(plindor->signal(SIGKILL));
  int code = 0;
  ASSERT_TRUE(plindor->wait(5000, code));
  ASSERT_TRUE(pumpUntil(
      [&] {
        return std::find(first.errors.begin(), first.errors.end(), kErrorConnectionDropped) != first.errors.end();
      },
      5000));
  EXPECT_TRUE(pumpUntil([&] { return first.gone; }, 5000));
  // The tree and its values stay; its idle processing goes on harmlessly.
  pumpFor(200);
  EXPECT_EQ(first.root->countChildren(), children);
  EXPECT_EQ(first.param("line/ch1/volume"), volume);
  EXPECT_EQ(ParamWireAccess::getDisplayPosition(volume), before);
  EXPECT_EQ(first.counting.values(), 0);
}

TEST_F(ClientRootPlindor, ADeviceSendingZipBombsCostsNoOtherDeviceItsKeepAlives) {
  // The bombs are refused on the loop's thread, one per pass; a keep-alive
  // to plindor that falls due goes out at the end of that pass, between
  // bombs. How long a pass takes depends on the machine, so the keep-alives
  // are judged against the client's own passes; plindor's time-out (its
  // default) leaves a correct client passes of seconds before it drops it.
  constexpr int kTimeout = 6000;
  startPlindor(kTimeout);
  Client& client = addClient();
  subscribe(client);
  bombDevice = std::make_unique<BombDevice>(Client::settings(portBase));
  BombDevice& bombs = *bombDevice;
  ASSERT_TRUE(pumpUntil(
      [&] {
        ServerRecord record{};
        record.size = sizeof record;
        return client.manager.getServerRecord(bombs.id, record) == 0;
      },
      kDiscoverTimeout));
  auto bombed = makeObject<ArrivalRoot>(&client.counting, &client.manager.getFileTransferManager());
  ASSERT_TRUE(bombed->subscribe(bombs.id));
  ASSERT_TRUE(pumpUntil([&] { return bombs.heardFromAClient(); }, kSyncTimeout));

  // Bombs keep coming, several on their way at any time (16 KiB each: one
  // pass could read them all), until the keep-alives sent while they
  // arrived span more than plindor's time-out.
  constexpr int kOnTheirWay = 4;
  constexpr int kKeepAlivesSpanningTheTimeout = kTimeout / int(ClientRootComponent::kKeepAliveMs) + 1;
  struct Arrival {
    int pass, keepAlives;
  };
  std::vector<Arrival> arrivals;
  int sent = 0;
  bool enough = false;
  auto keepAlives = [&] { return client.counting.keepAlivesTo[client.serverId]; };
  bombed->onArrival = [&] {
    arrivals.push_back({passes, keepAlives()});
    enough = enough || keepAlives() - arrivals.front().keepAlives >= kKeepAlivesSpanningTheTimeout;
    if (!enough && sent - int(arrivals.size()) < kOnTheirWay) {
      bombs.burst(kOnTheirWay);
      sent += kOnTheirWay;
    }
  };
  client.recordIdle = true;
  bombs.burst(kOnTheirWay);
  sent = kOnTheirWay;
  ASSERT_TRUE(pumpUntil([&] { return enough && int(arrivals.size()) == sent; }, 20 * kTimeout))
      << arrivals.size() << " of " << sent << " bombs arrived, " << keepAlives() << " keep-alives";
  client.recordIdle = false;

  // One bomb per pass.
  for (size_t i = 1; i < arrivals.size(); ++i) EXPECT_LT(arrivals[i - 1].pass, arrivals[i].pass) << i;
  // Every keep-alive went out in the first idle run at which it was due:
  // the run before it started less than the interval after the run that
  // sent the one before had ended.
  const std::vector<Client::IdleRun>& runs = client.idleRuns;
  size_t lastSent = runs.size();
  for (size_t i = 1; i < runs.size(); ++i) {
    if (runs[i].keepAlives == runs[i - 1].keepAlives) continue;
    if (lastSent < runs.size()) {
      EXPECT_LT(runs[i - 1].start, runs[lastSent].end + ClientRootComponent::kKeepAliveMs)
          << "keep-alive " << runs[i].keepAlives << " held back past a pass that was due";
    }
    lastSent = i;
  }
  // And plindor, waiting longer than a pass takes, kept the subscription.
  EXPECT_EQ(client.root->lost, 0);
  EXPECT_EQ(plindor->output().find("TIMED OUT!"), std::string::npos) << plindor->output();
}
