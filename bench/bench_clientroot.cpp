// links: dsp
//
// The device client against a plindor started by this program (from ../bin,
// with its own discovery ports and a temporary home), each figure beside a
// baseline measured in the same run:
//   LinkToSynchronized  from opening the link (subscribe) to a "Synchronize"
//                       fully applied to a "Speaker" tree: sync_ms, the same
//                       for a plain link that only receives the record
//                       (plain_ms), and ratio = sync_ms / 20 ms (the goal:
//                       at most 1).
//   ChangeToSecondClient a 'VP' change made on one client until a second
//                       client has applied it (two hops through plindor),
//                       against a bare two-hop relay of the same 152 bytes
//                       (first client -> child process -> second client,
//                       then back to the first as a device confirms a
//                       change; each its own connection with TCP_NODELAY),
//                       in rounds of 200 that alternate (the order swaps
//                       every round): client_us, bare_tcp_us, and the
//                       median and range of the rounds' ratios (goal: at
//                       most 1.5); and the same change between two plain
//                       links of the network library (plain_links_us, run
//                       after them), which shows what of the time is the
//                       library's and plindor's.
//   DecodeAndApply      decoding and applying a "Synchronize" of a whole
//                       "DovrinSpeaker" tree ("MZ") against decoding it
//                       alone: apply_us, decode_us, ratio, and the values
//                       it carries.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/loopbackpair.h"
#include "core/corelibrary.h"
#include "dsp/dsplibrary.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "protocol/protocolrecords.h"
#include "remote/builder/componentbuilder.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/client/componentstructurewriter.h"
#include "remote/client/paramwireaccess.h"
#include "remote/protocol/messageattributes.h"
#include "remote/protocol/messagepacket.h"
#include "remote/remotelibrary.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void pumpMessages() {
  while (SignalHandler::instance().pump() > 0) {
  }
}

class BenchRoot : public ClientRootComponent {
 public:
  BenchRoot(INetworkManager* network, IFileTransferManager* files) : ClientRootComponent(String(), network, files) {}
  void applySyncData(MessageAttributes* message) override {
    ClientRootComponent::applySyncData(message);
    ++syncs;
  }
  int syncs = 0;
};

/// A client with its own network manager, discovering the one plindor.
class Client : public IServerListener {
 public:
  explicit Client(uint16_t portBase) : manager(settings(portBase)) {
    manager.setReportFunction([](void*, const char*) {}, nullptr);
    ok = manager.addServerListener(this) == 0 && manager.start(0) == 0;
  }
  ~Client() {
    root.reset();
    (void)manager.removeServerListener(this);
    manager.stop();
  }
  static Settings settings(uint16_t portBase) {
    Settings s;
    s.portBase = portBase;
    s.portCount = 4;
    s.probeIntervalMs = 200;
    return s;
  }
  void serverAvailable(uint32_t id, const ServerInfo&) override { serverId = id; }
  void serverUnavailable(uint32_t) override {}
  void serverChanged(uint32_t) override {}

  void newTree() {
    root = makeObject<BenchRoot>(&manager, &manager.getFileTransferManager());
    ComponentBuilder::buildFromTemplate(root.get(), "Speaker", &RemoteComponent::kClassInfo);
    pumpMessages();
  }
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs, Client* other = nullptr) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      manager.pump();
      if (other) other->manager.pump();
      if (done()) return true;
      if (Clock::now() >= end) return false;
      manager.wait(1);
    }
  }

  NetworkManager manager;
  ObjectReference<BenchRoot> root;
  uint32_t serverId = 0;
  bool ok = false;
};

/// A plain link that only notes the records it gets.
class PlainLink : public IEventHandler {
 public:
  int32_t handlePacket(void*, const PacketHeader* packet) override {
    if (isMessageCode(packet->code)) ++messages;
    if (packet->code == kPacketVP) ++values;
    return 0;
  }
  /// Registers with client's manager and subscribes to its device.
  bool subscribe(Client& client) {
    manager = &client.manager;
    if (manager->addLinkHandler(link, this) != 0 || manager->openLink(link, client.serverId, 1, 0) != 0) return false;
    auto message = makeObject<MessageAttributes>("Subscribe");
    message->setInt64(CString("clientEncoding"), kPacketMZ);
    ::MessagePacket packet;
    if (!packet.encode(*message.get(), kPacketMJ)) return false;
    packet.setSender(link);
    packet.setReceiver(client.serverId);
    return manager->send(packet.getRecord(), 0) == 0;
  }
  ~PlainLink() {
    if (manager) (void)manager->removeLinkHandler(this);
  }
  int messages = 0;
  int values = 0;
  uint32_t link = 0;
  NetworkManager* manager = nullptr;
};

/// One plindor for the whole program.
struct Device {
  Device() {
    DspLibrary::registerLibrary();
    if (!RemoteLibrary::loadComponentModel()) std::fprintf(stderr, "model failed to load\n");
    portBase = freePortRange(49000, 100, 4);
    process = std::make_unique<PlindorProcess>(home.path() + "/plindor");
    process->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
    process->setEnvironment("ZELNET_PORT_COUNT", "4");
    process->setEnvironment("PLINDOR_EXIT_DELAY_MS", "0");
    ready = portBase != 0 && process->start({"QV410"});
  }
  TestHome home{"dovrin-bench-client"};
  uint16_t portBase = 0;
  std::unique_ptr<PlindorProcess> process;
  bool ready = false;
};

Device& device() {
  // Destroyed at exit, which stops plindor.
  static Device d;
  return d;
}

/// A subscribed client with a synchronised "Speaker" tree, or null.
std::unique_ptr<Client> subscribedClient(benchmark::State& state) {
  Device& d = device();
  auto client = std::make_unique<Client>(d.portBase);
  if (!d.ready || !client->ok || !client->pumpUntil([&] { return client->serverId != 0; }, 10000)) {
    state.SkipWithError("plindor was not found");
    return nullptr;
  }
  client->newTree();
  client->root->subscribe(client->serverId);
  if (!client->pumpUntil([&] { return client->root->syncs > 0; }, 5000)) {
    state.SkipWithError("no Synchronize");
    return nullptr;
  }
  return client;
}

/// Moves every public number of the tree away from its default.
void scramble(Component& component, float position) {
  for (int32_t i = 0; i < component.countParameters(); ++i) {
    IParameter* p = component.getParameterAt(i);
    if (p->hasFlag(ParamFlags::kPublic) && p->getType() != ParamType::kString)
      p->setNormalized(std::fmod(position + 0.173f * static_cast<float>(i), 1.f), false);
  }
  for (int32_t i = 0; i < component.countChildren(); ++i)
    if (auto* child = unknownCast<Component>(component.getChild(i)->asUnknown())) scramble(*child, position);
}

void LinkToSynchronized(benchmark::State& state) {
  auto client = subscribedClient(state);  // also opens the connection
  if (!client) return;
  client->root->unsubscribe(true);
  PlainLink plain;
  uint32_t plainLink = 0;
  (void)client->manager.addLinkHandler(plainLink, &plain);
  auto subscribe = makeObject<MessageAttributes>("Subscribe");
  subscribe->setInt64(CString("clientEncoding"), kPacketMZ);
  ::MessagePacket plainSubscribe;
  (void)plainSubscribe.encode(*subscribe.get(), kPacketMJ);
  plainSubscribe.setSender(plainLink);
  plainSubscribe.setReceiver(client->serverId);
  ::MessagePacket plainUnsubscribe;
  subscribe->setId("Unsubscribe");
  (void)plainUnsubscribe.encode(*subscribe.get(), kPacketMJ);
  plainUnsubscribe.setSender(plainLink);
  plainUnsubscribe.setReceiver(client->serverId);

  double syncTime = 0, plainTime = 0;
  int round = 0;
  for (auto _ : state) {
    // The same tree and link each time (a connection serves a bounded
    // number of links over its life), moved away from the device's values
    // so that the whole state is applied again.
    scramble(*client->root.get(), (++round % 2) ? 0.11f : 0.89f);
    pumpMessages();
    client->root->syncs = 0;
    const auto t0 = Clock::now();
    client->root->subscribe(client->serverId);
    if (!client->pumpUntil([&] { return client->root->syncs > 0; }, 5000)) {
      state.SkipWithError("no Synchronize");
      break;
    }
    const auto t1 = Clock::now();
    client->root->unsubscribe(true);
    pumpMessages();

    const int before = plain.messages;
    const auto t2 = Clock::now();
    (void)client->manager.openLink(plainLink, client->serverId, 1, 0);
    (void)client->manager.send(plainSubscribe.getRecord(), 0);
    client->pumpUntil([&] { return plain.messages > before; }, 5000);
    const auto t3 = Clock::now();
    (void)client->manager.openLink(plainLink, client->serverId, 0, 1);
    (void)client->manager.send(plainUnsubscribe.getRecord(), 0);
    client->pumpUntil([&] { return plain.messages > before + 1; }, 50);  // the reply, if it comes

    syncTime += seconds(t0, t1);
    plainTime += seconds(t2, t3);
    state.SetIterationTime(seconds(t0, t1));
  }
  (void)client->manager.removeLinkHandler(&plain);
  const double n = double(state.iterations());
  state.counters["sync_ms"] = syncTime / n * 1e3;
  state.counters["plain_ms"] = plainTime / n * 1e3;
  state.counters["ratio"] = syncTime / n * 1e3 / 20.0;
}
BENCHMARK(LinkToSynchronized)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// A bare two-hop relay: a connection from the first client to a child
/// process and one from it to the second client (all four ends with
/// TCP_NODELAY, as the network library sets them). The child does with
/// every 152-byte record what a device does with a change: passes it on to
/// the other client, then confirms it to the client it came from.
struct BareRelay {
  BareRelay() {
    int relayIn = -1, relayOut = -1;
    connectLoopbackPair(first, relayIn);
    connectLoopbackPair(relayOut, second);
    child = ::fork();
    if (child == 0) {
      ::close(first);
      ::close(second);
      uint8_t buffer[sizeof(ParamValuePacket)];
      while (receiveAll(relayIn, buffer, sizeof buffer)) {
        ::send(relayOut, buffer, sizeof buffer, 0);
        ::send(relayIn, buffer, sizeof buffer, 0);
      }
      ::_exit(0);
    }
    ::close(relayIn);
    ::close(relayOut);
  }
  ~BareRelay() {
    ::close(first);
    ::close(second);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
  }
  int first = -1;   // the first client's end
  int second = -1;  // the second client's end
  pid_t child = -1;
};

void ChangeToSecondClient(benchmark::State& state) {
  auto first = subscribedClient(state);
  if (!first) return;
  auto second = subscribedClient(state);
  if (!second) return;
  IParameter* from = first->root->findParameterByPath(CString("line/ch1/volume"));
  IParameter* to = second->root->findParameterByPath(CString("line/ch1/volume"));
  BareRelay bare;
  ParamValuePacket record{};
  record.header = {kPacketVP, sizeof record, 0, first->serverId};
  writeText(record.path, "line/ch1/volume");
  uint8_t buffer[sizeof record];

  // Rounds of kRound changes, then kRound bare rounds (or the other way
  // round: the order swaps every round); the ratio of each round's two
  // times gives the median and range.
  constexpr int kRound = 200;
  std::vector<double> ratios;
  double clientTime = 0, bareTime = 0;
  int step = 0;
  bool clientFirst = false;
  for (auto _ : state) {
    clientFirst = !clientFirst;
    double changes = 0, bareRounds = 0;
    auto runChanges = [&] {
      for (int i = 0; i < kRound; ++i) {
        const float position = (++step % 2) ? 0.25f : 0.75f;
        const auto t0 = Clock::now();
        ParamWireAccess::setDisplayPosition(from, position);
        from->performUpdate();
        if (!second->pumpUntil([&] { return std::fabs(ParamWireAccess::getDisplayPosition(to) - position) < 1e-5f; },
                               5000, first.get()))
          return false;
        changes += seconds(t0, Clock::now());
        // What the run loop does between passes.
        first->root->onIdle();
        second->root->onIdle();
        pumpMessages();
      }
      return true;
    };
    auto runBare = [&] {
      const auto b0 = Clock::now();
      for (int i = 0; i < kRound; ++i) {
        ::send(bare.first, &record, sizeof record, 0);
        receiveAll(bare.second, buffer, sizeof buffer);
        receiveAll(bare.first, buffer, sizeof buffer);  // as the client takes the device's confirmation
      }
      bareRounds = seconds(b0, Clock::now());
    };
    bool ok = true;
    if (clientFirst) {
      ok = runChanges();
      runBare();
    } else {
      runBare();
      ok = runChanges();
    }
    if (!ok) {
      state.SkipWithError("the change did not arrive");
      return;
    }
    clientTime += changes;
    bareTime += bareRounds;
    ratios.push_back(changes / bareRounds);
    state.SetIterationTime(changes / kRound);
  }

  // The same change between two plain links (the network library and
  // plindor without the client roots): what of the time is the library's
  // and plindor's.
  const int64_t rounds = int64_t(state.iterations()) * kRound;
  first->root->unsubscribe(true);
  second->root->unsubscribe(true);
  PlainLink sender, receiver;
  if (!sender.subscribe(*first) || !receiver.subscribe(*second) ||
      !second->pumpUntil([&] { return sender.messages >= 2 && receiver.messages >= 2; }, 5000, first.get())) {
    state.SkipWithError("the plain links did not subscribe");
    return;
  }
  record.header = {kPacketVP, sizeof record, sender.link, first->serverId};
  const auto p0 = Clock::now();
  for (int64_t i = 0; i < rounds; ++i) {
    record.value = (i % 2) ? 0.25f : 0.75f;
    const int before = receiver.values;
    (void)first->manager.send(&record.header, 0);
    second->pumpUntil([&] { return receiver.values > before; }, 5000, first.get());
  }
  const double plainTime = seconds(p0, Clock::now());

  const double n = double(rounds);
  std::sort(ratios.begin(), ratios.end());
  state.counters["client_us"] = clientTime / n * 1e6;
  state.counters["plain_links_us"] = plainTime / n * 1e6;
  state.counters["bare_tcp_us"] = bareTime / n * 1e6;
  state.counters["ratio_median"] = ratios[ratios.size() / 2];
  state.counters["ratio_min"] = ratios.front();
  state.counters["ratio_max"] = ratios.back();
}
BENCHMARK(ChangeToSecondClient)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(25);

int32_t countValues(const Attributes& structure) {
  int32_t n = 0;
  if (const Attributes* values = structure.getAttributes(CString("values"))) n += values->countAttributes();
  if (const Attributes* children = structure.getAttributes(CString("children")))
    for (int32_t i = 0; i < children->countAttributes(); ++i)
      if (const auto* child = unknownCast<Attributes>(children->at(i)->getValue().asObject())) n += countValues(*child);
  return n;
}

void DecodeAndApply(benchmark::State& state) {
  CoreLibrary::registerLibrary();
  (void)device();
  // Two states of a "DovrinSpeaker" tree, so every apply changes values.
  auto source = makeObject<ClientRootComponent>(String(), nullptr, nullptr);
  ComponentBuilder::buildFromTemplate(source.get(), "DovrinSpeaker", &RemoteComponent::kClassInfo);
  auto target = ObjectReference<ClientRootComponent>::adopt(static_cast<ClientRootComponent*>(source->clone()));
  ::MessagePacket packets[2];
  int32_t values = 0;
  scramble(*source.get(), 0.37f);
  for (int k = 0; k < 2; ++k) {
    auto sync = makeObject<MessageAttributes>("Synchronize");
    ComponentStructureWriter::write(*source.get(), *sync.get());
    values = countValues(*sync.get());
    if (!packets[k].encode(*sync.get(), kPacketMZ)) state.SkipWithError("encoding failed");
    source->resetToDefaults();
  }
  pumpMessages();

  double decodeTime = 0, applyTime = 0;
  int k = 0;
  for (auto _ : state) {
    const Korvalis::ZEL::MessagePacket& record = packets[k++ % 2].getMessageRecord();
    const auto t0 = Clock::now();
    {
      auto m = makeObject<MessageAttributes>();
      benchmark::DoNotOptimize(m->decode(record));
    }
    const auto t1 = Clock::now();
    {
      auto m = makeObject<MessageAttributes>();
      if (m->decode(record)) target->applySyncData(m.get());
    }
    pumpMessages();
    const auto t2 = Clock::now();
    decodeTime += seconds(t0, t1);
    applyTime += seconds(t1, t2);
    state.SetIterationTime(seconds(t1, t2));
  }
  const double n = double(state.iterations());
  state.counters["values"] = values;
  state.counters["body_bytes"] = double(packets[0].getBody().size());
  state.counters["apply_us"] = applyTime / n * 1e6;
  state.counters["decode_us"] = decodeTime / n * 1e6;
  state.counters["ratio"] = applyTime / decodeTime;
}
BENCHMARK(DecodeAndApply)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
