// links: protocol
//
// The device network library over loopback against bare sockets doing the
// same in the same run:
//   VPRoundTrip   one "VP" record client -> server -> client, against a bare
//                 TCP ping-pong of the same 152 bytes (counter "ratio" =
//                 library time / bare time; goal at most 1.2).
//   VPThroughput  "VP" records one way, against bare TCP sends of the same
//                 bytes (counter "ratio" = library rate / bare rate; goal at
//                 least 0.9).
//   Discovery     a new client finding one registered server, against a bare
//                 UDP probe/answer exchange (counter "ratio"; "discovery_us").
//   Announcement  a running client hearing of a server that registers,
//                 against one bare UDP datagram (counters "announced_us",
//                 "bare_udp_us" and their "ratio").
// Server and client run in one thread, pumped in turn, so that both sides
// pay the same scheduling.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/loopbackpair.h"
#include "platform/zelnet/zelnet.h"
#include "protocol/protocollibrary.h"
#include "protocol/protocolrecords.h"

using namespace Korvalis::ZEL;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

Settings benchSettings() {
  Settings s;
  s.portBase = uint16_t(31000 + (::getpid() % 50) * 32);
  s.portCount = 16;
  s.clientPortCount = 16;
  s.probeIntervalMs = 1000;
  s.fileRoot = "/tmp";
  return s;
}

void quiet(void*, const char*) {}

class Echo : public IEventHandler {
 public:
  NetworkManager* manager = nullptr;
  bool echo = true;
  uint64_t received = 0;
  int32_t handlePacket(void*, const PacketHeader* packet) override {
    ++received;
    if (echo && packet->code == kPacketVP) {
      ParamValuePacket back;
      std::memcpy(&back, packet, sizeof back);
      back.header.receiver = packet->sender;
      back.header.sender = packet->receiver;
      (void)manager->sendPacket(&back.header, 0);  // a lost echo stalls the round: the bench shows it
    }
    return 0;
  }
};

class Counter : public IEventHandler {
 public:
  uint64_t received = 0;
  int32_t handlePacket(void*, const PacketHeader*) override {
    ++received;
    return 0;
  }
};

class Found : public IServerListener {
 public:
  uint32_t id = 0;
  void serverAvailable(uint32_t serverId, const ServerInfo&) override { id = serverId; }
  void serverUnavailable(uint32_t) override {}
  void serverChanged(uint32_t) override {}
};

// A server and a client instance with a link open between them.
struct LibraryPair {
  LibraryPair(bool echo) : server(benchSettings()), client(benchSettings()) {
    server.setReportFunction(quiet, nullptr);
    client.setReportFunction(quiet, nullptr);
    handler.manager = &server;
    handler.echo = echo;
    ServerRegistration r{24, "QV410", "SPK", nullptr, "bench", 0};
    ready = server.start(0) == 0 && server.registerServer(serverId, &handler, r, 0) == 0 &&
            client.addServerListener(&found) == 0 && client.start(0) == 0 && client.addLinkHandler(linkId, &sink) == 0;
    for (int i = 0; ready && i < 100000 && found.id != serverId; ++i) {
      server.processEvents();
      client.pump();
    }
    ready = ready && found.id == serverId && client.openLink(linkId, serverId, 1, 0) == 0;
    vp.header = {kPacketVP, sizeof vp, linkId, serverId};
    writeText(vp.path, "ch1/eq/gain");
  }
  // False, with the benchmark skipped, when the link did not open.
  bool usable(benchmark::State& state) const {
    if (!ready) state.SkipWithError("no link to the server");
    return ready;
  }
  NetworkManager server, client;
  Echo handler;
  Counter sink;
  Found found;
  uint32_t serverId = 0, linkId = 0;
  bool ready = false;
  ParamValuePacket vp{};  // the record the benchmarks send
};

// Two connected TCP sockets on loopback with TCP_NODELAY.
struct BarePair {
  BarePair() { connectLoopbackPair(left, right); }
  ~BarePair() {
    ::close(left);
    ::close(right);
  }
  static void readAll(int fd, uint8_t* p, size_t n) {
    if (!receiveAll(fd, p, n)) std::abort();
  }
  int left = -1, right = -1;
};

void VPRoundTrip(benchmark::State& state) {
  LibraryPair lib(true);
  if (!lib.usable(state)) return;
  BarePair bare;
  const ParamValuePacket& vp = lib.vp;
  uint8_t buf[sizeof vp];
  double libTime = 0, bareTime = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const uint64_t before = lib.sink.received;
    if (lib.client.send(&vp.header, 0) != 0) {
      state.SkipWithError("the record was refused");
      break;
    }
    while (lib.sink.received == before) {
      lib.server.processEvents();
      lib.client.pump();
    }
    const auto t1 = Clock::now();
    ::send(bare.left, &vp, sizeof vp, 0);
    BarePair::readAll(bare.right, buf, sizeof buf);
    ::send(bare.right, buf, sizeof buf, 0);
    BarePair::readAll(bare.left, buf, sizeof buf);
    const auto t2 = Clock::now();
    libTime += seconds(t0, t1);
    bareTime += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  const double n = double(state.iterations());
  state.counters["library_us"] = libTime / n * 1e6;
  state.counters["bare_tcp_us"] = bareTime / n * 1e6;
  state.counters["ratio"] = libTime / bareTime;
}
BENCHMARK(VPRoundTrip)->UseManualTime()->MinTime(2.0);

void VPThroughput(benchmark::State& state) {
  constexpr int kBatch = 256;
  LibraryPair lib(false);
  if (!lib.usable(state)) return;
  BarePair bare;
  const ParamValuePacket& vp = lib.vp;
  std::vector<uint8_t> buf(kBatch * sizeof vp);
  double libTime = 0, bareTime = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const uint64_t target = lib.handler.received + kBatch;
    int refused = 0;
    for (int i = 0; i < kBatch; ++i) refused += lib.client.send(&vp.header, 0) != 0;
    if (refused) {
      state.SkipWithError("records were refused");
      break;
    }
    while (lib.handler.received < target) {
      lib.client.pump();
      lib.server.processEvents();
    }
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) ::send(bare.left, &vp, sizeof vp, 0);
    BarePair::readAll(bare.right, buf.data(), buf.size());
    const auto t2 = Clock::now();
    libTime += seconds(t0, t1);
    bareTime += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  const double records = double(state.iterations()) * kBatch;
  state.counters["library_records_per_s"] = records / libTime;
  state.counters["bare_tcp_records_per_s"] = records / bareTime;
  state.counters["ratio"] = (records / libTime) / (records / bareTime);
  state.SetItemsProcessed(int64_t(records));
}
BENCHMARK(VPThroughput)->UseManualTime()->MinTime(2.0);

void Discovery(benchmark::State& state) {
  const Settings settings = benchSettings();
  NetworkManager server(settings);
  server.setReportFunction(quiet, nullptr);
  Echo handler;
  handler.manager = &server;
  ServerRegistration r{24, "QV410", "SPK", nullptr, "bench-discovery", 0};
  uint32_t serverId = 0;
  if (server.start(0) != 0 || server.registerServer(serverId, &handler, r, 0) != 0) {
    state.SkipWithError("the server could not register");
    return;
  }

  // Bare UDP: a 12-byte probe out, a 272-byte answer back.
  const int a = ::socket(AF_INET, SOCK_DGRAM, 0), b = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  socklen_t len = sizeof addr;
  ::bind(b, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(b, reinterpret_cast<sockaddr*>(&addr), &len);
  uint8_t probe[12] = {}, answer[272] = {};

  double libTime = 0, bareTime = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      NetworkManager client(settings);
      Found found;
      if (client.addServerListener(&found) != 0 || client.start(0) != 0) {
        state.SkipWithError("the client could not start");
        break;
      }
      while (found.id != serverId) {
        server.processEvents();
        client.pump();
      }
    }
    const auto t1 = Clock::now();
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    ::sendto(a, probe, sizeof probe, 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::recvfrom(b, probe, sizeof probe, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    ::sendto(b, answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
    ::recvfrom(a, answer, sizeof answer, 0, nullptr, nullptr);
    const auto t2 = Clock::now();
    libTime += seconds(t0, t1);
    bareTime += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  ::close(a);
  ::close(b);
  const double n = double(state.iterations());
  state.counters["discovery_us"] = libTime / n * 1e6;
  state.counters["bare_udp_us"] = bareTime / n * 1e6;
  state.counters["ratio"] = libTime / bareTime;
}
BENCHMARK(Discovery)->UseManualTime()->MinTime(1.0);

// A client already running when a server registers: the time from the
// start of registerServer until the client's serverAvailable, against one
// bare UDP datagram of the announcement's size from one socket to another.
void Announcement(benchmark::State& state) {
  const Settings settings = benchSettings();
  NetworkManager server(settings), client(settings);
  server.setReportFunction(quiet, nullptr);
  client.setReportFunction(quiet, nullptr);
  Echo handler;
  handler.manager = &server;
  Found found;
  if (server.start(0) != 0 || client.addServerListener(&found) != 0 || client.start(0) != 0) {
    state.SkipWithError("the managers could not start");
    return;
  }
  for (int i = 0; i < 100; ++i) client.pump();  // the client's first probe round is out

  const int a = ::socket(AF_INET, SOCK_DGRAM, 0), b = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  socklen_t len = sizeof addr;
  ::bind(b, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(b, reinterpret_cast<sockaddr*>(&addr), &len);
  uint8_t datagram[272] = {};

  ServerRegistration r{24, "QV410", "SPK", nullptr, "bench-announcement", 0};
  double libTime = 0, bareTime = 0;
  for (auto _ : state) {
    found.id = 0;
    uint32_t serverId = 0;
    const auto t0 = Clock::now();
    if (server.registerServer(serverId, &handler, r, 0) != 0) {
      state.SkipWithError("the server could not register");
      break;
    }
    while (found.id != serverId) {
      client.pump();
      server.processEvents();
    }
    const auto t1 = Clock::now();
    ::sendto(a, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::recv(b, datagram, sizeof datagram, 0);
    const auto t2 = Clock::now();
    libTime += seconds(t0, t1);
    bareTime += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
    (void)server.unregisterServer(&handler);
    for (int i = 0; i < 100; ++i) client.pump();  // its goodbye is heard
  }
  ::close(a);
  ::close(b);
  const double n = double(state.iterations());
  state.counters["announced_us"] = libTime / n * 1e6;
  state.counters["bare_udp_us"] = bareTime / n * 1e6;
  state.counters["ratio"] = libTime / bareTime;
}
BENCHMARK(Announcement)->UseManualTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  // Records are checked as in both programs.
  if (!ProtocolLibrary::registerLibrary()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
