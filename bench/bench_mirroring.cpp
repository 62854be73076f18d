// links: dsp
//
// Many speakers mirrored by one client: N plindors (QV410) started by this
// program from ../bin, each with a settings folder of its own and all on a
// discovery port range of their own, and one client process at a time (this
// program started again with "--mirror-client") that finds them, subscribes
// to N of them and keeps them subscribed while their meters flow (each
// plindor sends a meter record every 20 ms to a subscribed client).
//
//   ours      the application's client side: a ClientRootComponent per
//             speaker with a "Speaker" tree built from the shipped model,
//             held by the items of the application's network browser
//             (NetworkPresentationManager) and run by the GUI run loop as
//             the application runs them (the browser pumps the network
//             library; the roots run on their own timers).
//   baseline  a bare client on the same browser, loop and library: one
//             plain link per speaker that subscribes and only reads what
//             arrives, sending the same keep-alives.
//
// Both processes register the same libraries and load the same model before
// they connect. Each measures itself over a window once every speaker has
// sent its whole state: CPU time (user + system) per wall time, and its
// resident size at the end. Ours and the baseline alternate run by run (the
// order swaps every round).
//
// Reported per N: cpu_pct (ours, % of one core; the goal at N = 200: below
// 10), bare_cpu_pct, cpu_ratio = ours / baseline, kB_per_speaker = (our
// resident size - the baseline's) / N (the goal: below 100), each as the
// median with the range of the rounds beside it (_min, _max).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dsp/dsplibrary.h"
#include "platform/gui/loop/runloop.h"
#include "platform/system/kernel/systemclock.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "protocol/protocolrecords.h"
#include "remote/builder/componentbuilder.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/network/networkitem.h"
#include "remote/network/networkitemcollection.h"
#include "remote/network/networkpresentationmanager.h"
#include "remote/network/serverdescription.h"
#include "remote/protocol/messageattributes.h"
#include "remote/protocol/messagepacket.h"
#include "remote/remotelibrary.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

extern char** environ;

using namespace Korvalis::ZEL;

namespace {

constexpr int kMostSpeakers = 200;
constexpr int kClientPorts = 16;
constexpr int kWindowMs = 8000;

// ---------------------------------------------------------------------------
// The client process

class CountingRoot final : public ClientRootComponent {
 public:
  CountingRoot(INetworkManager* network, IFileTransferManager* files) : ClientRootComponent(String(), network, files) {}
  void applySyncData(MessageAttributes* message) override {
    ClientRootComponent::applySyncData(message);
    ++syncs;
  }
  int syncs = 0;
};

/// Ours: a speaker's item holds its tree, subscribed from the start. The
/// root runs its own idle work; the item has none.
class TreeItem final : public NetworkItem {
 public:
  TreeItem(ServerDescription* d, NetworkManager& network)
      : NetworkItem(d), root(makeObject<CountingRoot>(&network, &network.getFileTransferManager())) {
    built = ComponentBuilder::buildFromTemplate(root.get(), "Speaker", &RemoteComponent::kClassInfo);
    (void)root->subscribe(static_cast<uint32_t>(d->serverId));
  }
  void disconnect(bool goodbye) override { root->unsubscribe(goodbye); }
  bool synced() const { return root->syncs > 0; }
  ObjectReference<CountingRoot> root;
  bool built = false;
};

/// The baseline: a plain link that subscribes, counts the messages that
/// arrive and sends a keep-alive every 1500 ms from the item's idle
/// processing.
class BareItem final : public NetworkItem, public IEventHandler {
 public:
  BareItem(ServerDescription* d, NetworkManager& network) : NetworkItem(d), network_(network) {
    server_ = static_cast<uint32_t>(d->serverId);
    if (network_.addLinkHandler(link_, this) != 0 || network_.openLink(link_, server_, 1, 0) != 0) return;
    auto message = makeObject<MessageAttributes>("Subscribe");
    message->setInt64(CString("clientEncoding"), kPacketMZ);
    ::MessagePacket packet;
    if (!packet.encode(*message.get(), kPacketMJ)) return;
    packet.setSender(link_);
    packet.setReceiver(server_);
    (void)network_.send(packet.getRecord(), 0);
    lastAlive_ = SystemClock::now();
  }
  ~BareItem() override { (void)network_.removeLinkHandler(this); }
  int32_t handlePacket(void*, const PacketHeader* packet) override {
    if (isMessageCode(packet->code)) ++messages;
    return 0;
  }
  void onIdle() override {
    const int64_t now = SystemClock::now();
    if (now - lastAlive_ < ClientRootComponent::kKeepAliveMs) return;
    lastAlive_ = now;
    KeepAlivePacket alive{};
    alive.header = {kPacketAK, sizeof alive, link_, server_};
    (void)network_.send(&alive.header, 0);
  }
  bool synced() const { return messages > 0; }
  int messages = 0;

 private:
  NetworkManager& network_;
  uint32_t link_ = 0;
  uint32_t server_ = 0;
  int64_t lastAlive_ = 0;
};

/// The application's network browser, listing (and so mirroring) the first
/// `speakers` speakers it hears of.
class Browser final : public NetworkPresentationManager {
 public:
  Browser(NetworkManager& network, bool tree, int speakers)
      : NetworkPresentationManager(String("SpeakerNetwork"), &network),
        network_(network),
        tree_(tree),
        speakers_(speakers) {}
  ObjectReference<NetworkItem> createItem(ServerDescription* d) override {
    if (getCollection()->countItems() >= speakers_) return nullptr;
    if (tree_) return makeObject<TreeItem>(d, network_);
    return makeObject<BareItem>(d, network_);
  }
  /// Every speaker listed and holding its state.
  bool allSynced() const {
    if (getCollection()->countItems() < speakers_) return false;
    for (int32_t i = 0; i < getCollection()->countItems(); ++i) {
      NetworkItem* item = getCollection()->getItem(i);
      const bool synced = tree_ ? static_cast<TreeItem*>(item)->synced() : static_cast<BareItem*>(item)->synced();
      if (!synced) return false;
    }
    return true;
  }

 private:
  NetworkManager& network_;
  bool tree_;
  int speakers_;
};

long residentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// The client: prints "result <cpu s> <wall s> <resident kB>" or "failed
/// <why>" on standard output. Answers the exit code.
int runClient(bool tree, uint16_t portBase, int portCount, int speakers, int windowMs) {
  DspLibrary::registerLibrary();
  if (!RemoteLibrary::loadComponentModel()) {
    std::printf("failed model\n");
    return 1;
  }
  Settings settings;
  settings.portBase = portBase;
  settings.portCount = uint16_t(portCount);
  settings.clientPortCount = kClientPorts;
  NetworkManager network(settings);
  network.setReportFunction(
      [](void*, const char* text) {
        if (std::getenv("MIRROR_REPORTS")) std::fprintf(stderr, "%s\n", text);
      },
      nullptr);
  auto browser = makeObject<Browser>(network, tree, speakers);
  browser->startDiscovery();
  if (!browser->isStarted()) {
    std::printf("failed start\n");
    return 1;
  }
  RunLoop& loop = RunLoop::instance();
  if (!loop.runUntil([&] { return browser->allSynced(); }, 60000)) {
    std::printf("failed sync (%d listed)\n", int(browser->getCollection()->countItems()));
    return 1;
  }
  loop.runUntil([] { return false; }, 1000);  // settled: every speaker is sending meters

  const double cpu0 = cpuSeconds();
  const auto wall0 = std::chrono::steady_clock::now();
  loop.runUntil([] { return false; }, windowMs);
  const double cpu = cpuSeconds() - cpu0;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  std::printf("result %.6f %.6f %ld\n", cpu, wall, residentKb());
  std::fflush(stdout);
  std::_Exit(0);  // plindor sees the connections go; nothing else to tidy
}

// ---------------------------------------------------------------------------
// The benchmark

std::string programPath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return {};
  path[n] = 0;
  return path;
}

/// The first of `count` consecutive UDP ports, from lowest on, that are all
/// free now; 0 when none.
uint16_t freeConsecutivePorts(uint16_t lowest, int count) {
  for (int base = lowest; base + count < 32768; base += count) {
    bool free = true;
    for (int i = 0; i < count && free; ++i) free = udpPortFree(uint16_t(base + i));
    if (free) return uint16_t(base);
  }
  return 0;
}

struct Rig {
  Rig() {
    portBase = freeConsecutivePorts(27000, kMostSpeakers + kClientPorts);
    if (!portBase) return;
    for (int i = 0; i < kMostSpeakers; ++i) {
      auto p = std::make_unique<PlindorProcess>(home.path() + "/speaker" + std::to_string(i));
      p->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
      p->setEnvironment("ZELNET_PORT_COUNT", std::to_string(kMostSpeakers));
      p->setEnvironment("ZELNET_CLIENT_PORT_COUNT", std::to_string(kClientPorts));
      p->setEnvironment("PLINDOR_EXIT_DELAY_MS", "0");
      if (!p->start({"QV410"})) return;
      plindors.push_back(std::move(p));
    }
    ready = true;
  }
  TestHome home{"dovrin-bench-mirroring"};
  uint16_t portBase = 0;
  std::vector<std::unique_ptr<PlindorProcess>> plindors;
  bool ready = false;
};

Rig& rig() {
  static Rig r;  // destroyed at exit, which stops the plindors
  return r;
}

struct Sample {
  double cpuPct = -1;
  long residentKb = -1;
};

/// Runs one client process and reads its figures; cpuPct < 0 on failure.
Sample runClientProcess(bool tree, int speakers, std::string& failure) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const std::string program = programPath();
  std::vector<std::string> args = {program,
                                   "--mirror-client",
                                   tree ? "tree" : "bare",
                                   std::to_string(rig().portBase),
                                   std::to_string(kMostSpeakers),
                                   std::to_string(speakers),
                                   std::to_string(kWindowMs)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[256];
  ssize_t n;
  while (rc == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  ::close(out[0]);
  int status = 0;
  if (rc == 0) ::waitpid(pid, &status, 0);
  Sample s;
  double cpu = 0, wall = 0;
  long kb = 0;
  const size_t at = text.find("result ");
  if (at != std::string::npos && std::sscanf(text.c_str() + at, "result %lf %lf %ld", &cpu, &wall, &kb) == 3 &&
      wall > 0) {
    s.cpuPct = cpu / wall * 100.0;
    s.residentKb = kb;
  } else {
    failure = text.empty() ? "the client printed nothing" : text;
  }
  return s;
}

struct Spread {
  double median, min, max;
};

Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  return {median, v.front(), v.back()};
}

void Mirroring(benchmark::State& state) {
  const int speakers = int(state.range(0));
  if (!rig().ready) {
    state.SkipWithError("the plindors could not be started");
    return;
  }
  std::vector<double> cpu, bareCpu, ratio, perSpeaker;
  int round = 0;
  for (auto _ : state) {
    Sample ours, bare;
    std::string failure;
    // Alternated run by run: the order swaps every round.
    if (round++ % 2 == 0) {
      ours = runClientProcess(true, speakers, failure);
      bare = runClientProcess(false, speakers, failure);
    } else {
      bare = runClientProcess(false, speakers, failure);
      ours = runClientProcess(true, speakers, failure);
    }
    if (ours.cpuPct < 0 || bare.cpuPct <= 0) {
      state.SkipWithError(("a client failed: " + failure).c_str());
      return;
    }
    cpu.push_back(ours.cpuPct);
    bareCpu.push_back(bare.cpuPct);
    ratio.push_back(ours.cpuPct / bare.cpuPct);
    perSpeaker.push_back(double(ours.residentKb - bare.residentKb) / speakers);
    state.SetIterationTime(ours.cpuPct / 100.0);
  }
  const auto put = [&](const char* name, const std::vector<double>& values) {
    const Spread s = spread(values);
    state.counters[name] = s.median;
    state.counters[std::string(name) + "_min"] = s.min;
    state.counters[std::string(name) + "_max"] = s.max;
  };
  put("cpu_pct", cpu);
  put("bare_cpu_pct", bareCpu);
  put("cpu_ratio", ratio);
  put("kB_per_speaker", perSpeaker);
}
BENCHMARK(Mirroring)->Arg(50)->Arg(100)->Arg(200)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::strcmp(argv[1], "--mirror-client") == 0)
    return runClient(std::strcmp(argv[2], "tree") == 0, uint16_t(std::atoi(argv[3])), std::atoi(argv[4]),
                     std::atoi(argv[5]), std::atoi(argv[6]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
