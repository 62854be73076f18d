// links: protocol
//
// The real program at scale, measured from outside (release build): this
// benchmark starts N plindors (QV410, each with its own serial and APPDATA)
// on a discovery port range of its own and the headless dovrin-control (own
// HOME and XDG folders, no display), both from ../bin beside this program's
// folder, and waits until every plindor printed that a client attached.
// Then, over a window, it takes the program's CPU (the scheduler's
// nanosecond count of all its threads), its wake-ups (voluntary context
// switches) and its resident memory.
//
// Baseline, alternated round by round with the program: a bare client of
// this benchmark's own, this program started again with "--bare-client"
// (spawned as the program is, so that both starts pay for a process launch
// and are timed from just before it) and written against the wire layouts
// and the protocol records alone. It probes the discovery ports (UDP) every
// second as the program does, connects to each speaker that answers, greets,
// opens a link, sends "Subscribe" as a JSON message record, keeps the link
// alive every 1.5 s, and at the wake rate the program had in the nearest
// round (waking only for its probes while it knows no speaker) reads the
// sockets that epoll reports ready, as the program reads only what its
// wait reported. It parses every frame and reads the meter levels. Rounds
// alternate which of the two runs first.
//
// Reported, median [range] over the rounds:
//   cpu/<N>        program CPU / bare client CPU (shares of a core)
//   kB per speaker (program RSS with N - program RSS with none) / N
//   start/<N>      program start to every plindor attached / the same for
//                  the bare client
//   idle           wake-ups per second of the program with no speaker, and
//                  of the bare client (a 1 s prober)
//
// Environment: BENCH_SPEAKERS (counts, default "50,100,200"), BENCH_ROUNDS
// (3), BENCH_WINDOW_MS (5000), BENCH_IDLE_MS (10000), BENCH_DEADLINE_S
// (1800: past it every child is killed and the benchmark exits). A quick
// run: BENCH_SPEAKERS=10 BENCH_ROUNDS=1 BENCH_WINDOW_MS=1000 BENCH_IDLE_MS=2000.
// Every child is killed at the end, on SIGINT/SIGTERM and at the deadline.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/benchprocess.h"
#include "protocol/protocolrecords.h"
#include "tests/support/freeports.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

// --- the wire layouts of discovery and of the TCP frames ---------------------

constexpr uint32_t kMagic = 0x644C455A;  // "ZELd"
constexpr uint16_t kVersion = 1;
constexpr uint16_t kProbe = 1, kAnnounce = 2;
constexpr uint8_t kFrameHello = 1, kFrameLink = 2, kFrameRecord = 3;

struct Probe {
  uint32_t magic;
  uint16_t version;
  uint16_t kind;
  uint32_t nonce;
};
struct Announce {
  uint32_t magic;
  uint16_t version;
  uint16_t kind;
  uint32_t serverId;
  uint16_t tcpPort;
  uint16_t reserved;
  uint32_t bootNonce;
  uint32_t flags;
  char model[64], deviceType[16], classId[40], serial[64], hostName[64];
};
struct Hello {
  uint32_t magic;
  uint16_t version;
  uint16_t reserved;
  uint32_t serverId;
};
struct Link {
  uint32_t linkId;
  uint32_t open;
};
static_assert(sizeof(Probe) == 12 && sizeof(Announce) == 272 && sizeof(Hello) == 12 && sizeof(Link) == 8);

// --- helpers -------------------------------------------------------------------

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

std::vector<int> envList(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  std::string text = v && *v ? v : fallback;
  std::vector<int> out;
  for (size_t at = 0; at < text.size();) {
    out.push_back(std::atoi(text.c_str() + at));
    const size_t comma = text.find(',', at);
    at = comma == std::string::npos ? text.size() : comma + 1;
  }
  return out;
}

int countIn(const std::string& path, const char* text) {
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int n = 0;
  for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
  return n;
}

struct Spread {
  double median = 0, low = 0, high = 0;
  size_t count = 0;
};

Spread spread(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  s.median = n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  s.low = v.front();
  s.high = v.back();
  s.count = n;
  return s;
}

void print(const char* what, const std::vector<double>& values, const char* unit) {
  const Spread s = spread(values);
  std::printf("  %-34s %9.3f [%.3f .. %.3f] %s over %zu\n", what, s.median, s.low, s.high, unit, s.count);
}

// --- the bare client -----------------------------------------------------------

// This program, started with it and the discovery port base, the port count
// and the wake interval in ms, is the bare client.
constexpr const char* kBareClientFlag = "--bare-client";

void sendAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EAGAIN) {
      pollfd w{fd, POLLOUT, 0};
      (void)::poll(&w, 1, 100);
      continue;
    }
    if (n <= 0) return;
    p += n;
    size -= size_t(n);
  }
}

void sendFrame(int fd, uint8_t kind, const void* a, size_t aSize, const void* b = nullptr, size_t bSize = 0) {
  std::vector<uint8_t> frame(5 + aSize + bSize);
  const uint32_t length = uint32_t(1 + aSize + bSize);
  std::memcpy(frame.data(), &length, 4);
  frame[4] = kind;
  std::memcpy(frame.data() + 5, a, aSize);
  if (bSize) std::memcpy(frame.data() + 5 + aSize, b, bSize);
  sendAll(fd, frame.data(), frame.size());
}

struct BareServer {
  int fd = -1;
  uint32_t serverId = 0;
  uint32_t linkId = 0;
  std::vector<uint8_t> input;
};

/// The records of one frame: a meter record's levels are read, a message
/// record's body is taken as it stands.
float readRecord(const uint8_t* record, size_t size) {
  if (size < sizeof(PacketHeader)) return 0;
  PacketHeader header;
  std::memcpy(&header, record, sizeof header);
  if ((header.code == kPacketBM || header.code == kPacketSM) && size >= sizeof(MeterPacket)) {
    const auto* meters = reinterpret_cast<const MeterPacket*>(record);
    float sum = 0;
    const int count =
        std::min<int>(meters->valueCount, header.code == kPacketBM ? kMeterValueBytes : kMeterValueBytes / 2);
    for (int i = 0; i < count; ++i) {
      uint16_t v;
      if (header.code == kPacketBM)
        v = meters->values[i];
      else
        std::memcpy(&v, meters->values + 2 * i, 2);
      sum += float(v);
    }
    return sum;
  }
  return float(header.code);
}

/// Reads what the socket holds and consumes every whole frame; false when
/// the connection ended.
bool drain(BareServer& s, volatile float& sink) {
  uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::recv(s.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0) return false;
    if (n < 0) break;
    s.input.insert(s.input.end(), buffer, buffer + n);
  }
  size_t at = 0;
  while (s.input.size() - at >= 5) {
    uint32_t length;
    std::memcpy(&length, s.input.data() + at, 4);
    if (s.input.size() - at < 4 + size_t(length)) break;
    if (s.input[at + 4] == kFrameRecord) sink = sink + readRecord(s.input.data() + at + 5, length - 1);
    at += 4 + size_t(length);
  }
  s.input.erase(s.input.begin(), s.input.begin() + long(at));
  return true;
}

/// The bare client's life, in its own process; ends when killed.
[[noreturn]] void runBareClient(uint16_t portBase, uint16_t portCount, double wakeIntervalMs) {
  std::mt19937 random(uint32_t(::getpid()) * 2654435761u ^ uint32_t(nowMs()));
  const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Every speaker answers a probe at once: room for all their answers.
  const int answers = int(portCount) * 4096;
  setsockopt(udp, SOL_SOCKET, SO_RCVBUF, &answers, sizeof answers);
  (void)::bind(udp, reinterpret_cast<sockaddr*>(&local), sizeof local);
  const uint32_t nonce = random();
  uint32_t nextLink = (random() & 0x3fffffff) + 1;
  std::map<uint32_t, BareServer> servers;
  // Ready sockets are found as the program finds them: by the kernel's
  // readiness list, not by asking every socket.
  const int ready = ::epoll_create1(EPOLL_CLOEXEC);
  std::map<int, uint32_t> serverOfSocket;
  volatile float sink = 0;
  double nextProbe = 0, nextKeepAlive = nowMs() + 1500;
  for (;;) {
    const double t = nowMs();
    if (t >= nextProbe) {
      nextProbe = t + 1000;
      const Probe p{kMagic, kVersion, kProbe, nonce};
      for (uint16_t i = 0; i < portCount; ++i) {
        sockaddr_in to = local;
        to.sin_port = htons(uint16_t(portBase + i));
        (void)::sendto(udp, &p, sizeof p, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
      }
    }
    Announce a;
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    while (::recvfrom(udp, &a, sizeof a, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength) ==
           ssize_t(sizeof a)) {
      fromLength = sizeof from;
      if (a.magic != kMagic || a.kind != kAnnounce || servers.count(a.serverId)) continue;
      BareServer s;
      s.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in to = local;
      to.sin_port = htons(a.tcpPort);
      if (::connect(s.fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(s.fd);
        continue;
      }
      int one = 1;
      setsockopt(s.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      s.serverId = a.serverId;
      s.linkId = nextLink++;
      const Hello hello{kMagic, kVersion, 0, a.serverId};
      sendFrame(s.fd, kFrameHello, &hello, sizeof hello);
      const Link link{s.linkId, 1};
      sendFrame(s.fd, kFrameLink, &link, sizeof link);
      const std::string body =
          "{\"id\":\"Subscribe\",\"clientName\":\"bare\",\"clientType\":\"bench\",\"clientIdentifier\":\"bare-" +
          std::to_string(s.linkId) + "\",\"clientEncoding\":0}";
      const MessagePacketWire message{{kPacketMJ, kMessageRecordSize, s.linkId, a.serverId}, 0, uint32_t(body.size())};
      sendFrame(s.fd, kFrameRecord, &message, sizeof message, body.data(), body.size());
      epoll_event watch{};
      watch.events = EPOLLIN;
      watch.data.fd = s.fd;
      (void)::epoll_ctl(ready, EPOLL_CTL_ADD, s.fd, &watch);
      serverOfSocket[s.fd] = a.serverId;
      servers[a.serverId] = std::move(s);
    }
    epoll_event events[256];
    for (int n = 0; (n = ::epoll_wait(ready, events, 256, 0)) > 0;) {
      for (int i = 0; i < n; ++i) {
        const auto owner = serverOfSocket.find(events[i].data.fd);
        if (owner == serverOfSocket.end()) continue;
        const auto it = servers.find(owner->second);
        if (it != servers.end() && !drain(it->second, sink)) {
          ::close(it->second.fd);  // leaves the readiness list with it
          servers.erase(it);
          serverOfSocket.erase(owner);
        }
      }
      if (n < 256) break;
    }
    if (t >= nextKeepAlive) {
      nextKeepAlive = t + 1500;
      for (auto& [id, s] : servers) {
        const KeepAlivePacket alive{{kPacketAK, sizeof(KeepAlivePacket), s.linkId, id}};
        sendFrame(s.fd, kFrameRecord, &alive, sizeof alive);
      }
    }
    // Sleeps to the next read at the program's rate, or to the next probe
    // while there is nothing to read.
    const double wake = servers.empty() ? nextProbe : std::min(nextProbe, nowMs() + wakeIntervalMs);
    const double sleepMs = wake - nowMs();
    if (sleepMs > 0) ::usleep(useconds_t(sleepMs * 1000));
  }
}

// --- rounds --------------------------------------------------------------------

struct Bench {
  TestHome home{"bench-programscale"};
  uint16_t portBase = 0;
  uint16_t portCount = 0;
  int windowMs = envInt("BENCH_WINDOW_MS", 5000);
  std::vector<std::unique_ptr<BenchProcess>> speakers;
  std::vector<std::string> speakerOutputs;
  int round = 0;

  std::vector<std::string> portEnvironment() const {
    return {"ZELNET_PORT_BASE=" + std::to_string(portBase), "ZELNET_PORT_COUNT=" + std::to_string(portCount),
            "ZELNET_CLIENT_PORT_COUNT=2"};
  }

  int boundDiscoveryPorts() const {
    int n = 0;
    for (uint16_t i = 0; i < portCount; ++i) n += udpPortFree(uint16_t(portBase + i)) ? 0 : 1;
    return n;
  }

  /// Starts count plindors in batches of 25, each batch once the one before
  /// holds its discovery ports; false when they did not come up in time.
  bool startSpeakers(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string folder = home.path() + "/speaker-" + std::to_string(i);
      std::filesystem::create_directories(folder);
      std::vector<std::string> env = portEnvironment();
      env.push_back("APPDATA=" + folder);
      env.push_back("HOME=" + folder);
      env.push_back("PLINDOR_SERIAL=SCALE-" + std::to_string(i));
      env.push_back("PLINDOR_EXIT_DELAY_MS=0");
      speakerOutputs.push_back(folder + "/output.txt");
      speakers.push_back(std::make_unique<BenchProcess>(benchBinPath("plindor"), std::vector<std::string>{"QV410"}, env,
                                                        speakerOutputs.back()));
      if ((i + 1) % 25 == 0 || i + 1 == count) {
        const double deadline = nowMs() + 30000;
        while (boundDiscoveryPorts() < i + 1 && nowMs() < deadline)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (boundDiscoveryPorts() < i + 1) return false;
      }
    }
    return true;
  }

  std::vector<int> attachedCounts() const {
    std::vector<int> counts;
    for (const std::string& output : speakerOutputs) counts.push_back(countIn(output, "attached to server"));
    return counts;
  }

  /// Waits until every plindor has one more client attached than in
  /// `before`; the time it took from `start`, or -1 after 60 s.
  double waitAttached(const std::vector<int>& before, double start) const {
    for (size_t i = 0; i < speakerOutputs.size();) {
      if (countIn(speakerOutputs[i], "attached to server") > before[i]) {
        ++i;
        continue;
      }
      if (nowMs() - start > 60000) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return nowMs() - start;
  }

  struct Figures {
    double startMs = -1;   // start to every plindor attached
    double core = 0;       // share of a core over the window
    double wakesPerS = 0;  // voluntary context switches per second
    double rssKb = 0;
  };

  /// Measures process (started at `start`) over the window, after every
  /// plindor attached and settleMs more.
  Figures measure(BenchProcess& process, const std::vector<int>& before, double start, int settleMs, int window) {
    Figures f;
    f.startMs = waitAttached(before, start);
    if (f.startMs < 0) return f;
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const double c0 = process.cpuMs(), w0 = process.wakeUps(), t0 = nowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(window));
    const double elapsed = nowMs() - t0;
    f.core = (process.cpuMs() - c0) / elapsed;
    f.wakesPerS = (process.wakeUps() - w0) * 1000 / elapsed;
    f.rssKb = process.rssKb();
    return f;
  }

  Figures runProgram(int settleMs, int window) {
    const std::string folder = home.path() + "/program-" + std::to_string(round++);
    std::filesystem::create_directories(folder + "/runtime");
    std::vector<std::string> env = portEnvironment();
    env.push_back("HOME=" + folder);
    env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    env.push_back("XDG_DATA_HOME=" + folder + "/data");
    env.push_back("XDG_CACHE_HOME=" + folder + "/cache");
    env.push_back("XDG_RUNTIME_DIR=" + folder + "/runtime");
    const std::vector<int> before = attachedCounts();
    const double start = nowMs();
    BenchProcess program(benchBinPath("dovrin-control"), {}, env, folder + "/output.txt");
    Figures f = measure(program, before, start, settleMs, window);
    program.stop(SIGTERM);
    return f;
  }

  Figures runBare(double wakeIntervalMs, int settleMs, int window) {
    const std::string folder = home.path() + "/bare-" + std::to_string(round++);
    std::filesystem::create_directories(folder);
    const std::vector<std::string> args = {kBareClientFlag, std::to_string(portBase), std::to_string(portCount),
                                           std::to_string(wakeIntervalMs)};
    const std::vector<int> before = attachedCounts();
    const double start = nowMs();
    BenchProcess bare(benchSelfPath(), args, {"HOME=" + folder}, folder + "/output.txt");
    Figures f = measure(bare, before, start, settleMs, window);
    bare.stop(SIGKILL);
    return f;
  }
};

void onSignal(int) {
  killAllBenchProcesses();
  ::_exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], kBareClientFlag) == 0)
    runBareClient(uint16_t(std::atoi(argv[2])), uint16_t(std::atoi(argv[3])), std::atof(argv[4]));
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::signal(SIGALRM, onSignal);
  ::alarm(unsigned(envInt("BENCH_DEADLINE_S", 1800)));
  std::atexit(killAllBenchProcesses);

  const std::vector<int> counts = envList("BENCH_SPEAKERS", "50,100,200");
  const int rounds = std::max(1, envInt("BENCH_ROUNDS", 3));
  const int idleMs = envInt("BENCH_IDLE_MS", 10000);
  const int most = *std::max_element(counts.begin(), counts.end());

  Bench bench;
  bench.portCount = uint16_t(most + 2);
  // A free range below the ephemeral ports, held against other benchmarks.
  for (int attempt = 0; attempt < 200 && bench.portBase == 0; ++attempt) {
    const uint16_t base = uint16_t(20000 + (std::random_device{}() % 40) * 256);
    bool free = true;
    for (uint16_t i = 0; i < bench.portCount + 2 && free; ++i) free = udpPortFree(uint16_t(base + i));
    if (free && reservePortRange(base, uint16_t(bench.portCount + 2))) bench.portBase = base;
  }
  if (bench.portBase == 0) {
    std::fprintf(stderr, "no free port range\n");
    return 1;
  }
  std::printf("ports %u..%u, %d rounds, window %d ms, idle window %d ms\n", bench.portBase,
              bench.portBase + bench.portCount + 1, rounds, bench.windowMs, idleMs);

  // Idle, no speaker: the program against a bare 1 s prober.
  std::vector<double> idleWakes, bareIdleWakes, idleCore, idleRss;
  for (int r = 0; r < rounds; ++r) {
    // Odd rounds run the bare client first.
    Bench::Figures p, b;
    if (r % 2 == 1) b = bench.runBare(1000, 4000, idleMs);
    p = bench.runProgram(4000, idleMs);
    if (r % 2 == 0) b = bench.runBare(1000, 4000, idleMs);
    idleWakes.push_back(p.wakesPerS);
    idleCore.push_back(100 * p.core);
    idleRss.push_back(p.rssKb);
    bareIdleWakes.push_back(b.wakesPerS);
  }
  const double rssNone = spread(idleRss).median;
  std::printf("\nIdle, no speaker:\n");
  print("program wake-ups", idleWakes, "/s");
  print("bare client wake-ups", bareIdleWakes, "/s");
  print("program CPU", idleCore, "% of a core");
  print("program RSS", idleRss, "kB");

  std::vector<int> sorted = counts;
  std::sort(sorted.begin(), sorted.end());
  for (int n : sorted) {
    if (!bench.startSpeakers(n - int(bench.speakers.size()))) {
      std::fprintf(stderr, "the plindors did not start\n");
      return 1;
    }
    bench.speakerOutputs.resize(size_t(n));
    std::vector<double> cpuRatio, startRatio, perSpeaker, core, bareCore, wakes, startMs, bareStartMs;
    double wakeInterval = 20;
    for (int r = 0; r < rounds; ++r) {
      // Odd rounds run the bare client first, at the wake rate the program
      // had in the round before.
      Bench::Figures p, b;
      if (r % 2 == 1) b = bench.runBare(wakeInterval, 1500, bench.windowMs);
      p = bench.runProgram(1500, bench.windowMs);
      if (p.startMs < 0) {
        std::fprintf(stderr, "the program did not subscribe to all %d in time\n", n);
        return 1;
      }
      if (p.wakesPerS > 0) wakeInterval = 1000 / p.wakesPerS;
      if (r % 2 == 0) b = bench.runBare(wakeInterval, 1500, bench.windowMs);
      if (b.startMs < 0) {
        std::fprintf(stderr, "the bare client did not subscribe to all %d in time\n", n);
        return 1;
      }
      core.push_back(100 * p.core);
      bareCore.push_back(100 * b.core);
      if (b.core > 0) cpuRatio.push_back(p.core / b.core);
      startMs.push_back(p.startMs);
      bareStartMs.push_back(b.startMs);
      if (b.startMs > 0) startRatio.push_back(p.startMs / b.startMs);
      perSpeaker.push_back((p.rssKb - rssNone) / n);
      wakes.push_back(p.wakesPerS);
    }
    std::printf("\n%d speakers:\n", n);
    print("program CPU", core, "% of a core");
    print("bare client CPU", bareCore, "% of a core");
    print("ratio cpu (goal <= 1.3)", cpuRatio, "");
    print("program wake-ups", wakes, "/s");
    print("memory per speaker (goal < 100)", perSpeaker, "kB");
    print("program start to all attached", startMs, "ms");
    print("bare start to all attached", bareStartMs, "ms");
    print("ratio start (goal <= 1.3)", startRatio, "");
    std::fflush(stdout);
  }
  bench.speakers.clear();
  return 0;
}
