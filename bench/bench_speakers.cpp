// links: speakers resources
//
// The speaker list against running plindor processes (release build, from
// ../bin beside this program's folder, each with its own APPDATA below a
// temporary home and a discovery port range of this benchmark's own).
//
// StartToSynchronized/<speakers>: a fresh speaker list (its own network
// library) starts discovery and runs until every speaker is listed,
// subscribed and holds its device's whole state ("Synchronize" applied to
// its tree). Baseline, alternated round by round in the same loop: the bare
// network browser listing the same servers as plain items (discovery only).
// Reports the medians in ms, the range of the speaker list's times, and
// ratio = median / baseline median.
//
// IdleCpu/<speakers>: the list with every speaker subscribed and its meters
// flowing, run for a window of wall time; CPU time of this process per
// minute of wall time. Baseline, alternated: the same list on a port range
// where no speaker runs. Reports ms of CPU per minute (median) for both,
// cpu_fraction = share of one core (the goal for 50 speakers: below 0.25),
// and ratio = ours / baseline.
//
// TreeMemory: the heap a QV410 speaker's mirrored tree takes (the root
// built from the component model, initialised), bytes per tree averaged
// over 20 trees; goal below 2 MB.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/speakerlibraries.h"
#include "platform/gui/loop/runloop.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "remote/network/networkitem.h"
#include "remote/network/networkitemcollection.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/support/testhome.h"

extern char** environ;

using namespace Korvalis::ZEL;

namespace {

constexpr uint16_t kPortBase = 30700;       // the speakers
constexpr uint16_t kEmptyPortBase = 30900;  // nobody there
constexpr uint16_t kPortCount = 64;

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

std::string plindorPath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return "plindor";
  path[n] = 0;
  return (std::filesystem::path(path).parent_path().parent_path() / "bin" / "plindor").string();
}

void startLibraries() {
  (void)registerSpeakerLibraries();  // speakers then get empty trees, as in the program
}

/// N plindors for the life of the object.
class Speakers {
 public:
  Speakers(int count, const std::string& home) {
    const char* models[] = {"QV410", "KR7", "QV470", "QV490", "QV460S"};
    for (int i = 0; i < count; ++i) {
      const std::string folder = home + "/speaker-" + std::to_string(i);
      std::filesystem::create_directories(folder);
      std::vector<std::string> env;
      for (char** e = environ; *e; e++) env.push_back(*e);
      env.push_back("APPDATA=" + folder);
      env.push_back("ZELNET_PORT_BASE=" + std::to_string(kPortBase));
      env.push_back("ZELNET_PORT_COUNT=" + std::to_string(kPortCount));
      env.push_back("ZELNET_CLIENT_PORT_COUNT=4");
      env.push_back("PLINDOR_EXIT_DELAY_MS=0");
      std::vector<char*> envp;
      for (std::string& e : env) envp.push_back(e.data());
      envp.push_back(nullptr);
      std::string program = plindorPath();
      std::string model = models[i % 5];
      char* argv[] = {program.data(), model.data(), nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      pid_t pid = -1;
      if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) pids_.push_back(pid);
      posix_spawn_file_actions_destroy(&actions);
    }
  }
  ~Speakers() {
    for (pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (pid_t pid : pids_) {
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  }
  int count() const { return static_cast<int>(pids_.size()); }

 private:
  std::vector<pid_t> pids_;
};

Settings settingsFor(uint16_t base) {
  Settings settings;
  settings.portBase = base;
  settings.portCount = kPortCount;
  settings.clientPortCount = 4;
  return settings;
}

/// The bare browser: plain items, no trees, no subscriptions.
class Browser : public NetworkPresentationManager {
 public:
  explicit Browser(NetworkManager& network) : NetworkPresentationManager(String("Browser"), &network) {}
  ObjectReference<NetworkItem> createItem(ServerDescription* d) override {
    if (d->deviceType.compare(String("SPK")) != 0) return nullptr;
    return makeObject<NetworkItem>(d);
  }
};

int countSynchronized(SpeakerNetworkManager& list) {
  int n = 0;
  for (int32_t i = 0; i < list.countSpeakerItems(); ++i)
    if (SpeakerNetworkItem* item = list.getSpeakerItem(i); item && item->getSpeakerRoot()->getSynchronizeCount() > 0)
      ++n;
  return n;
}

void settle() {
  while (SignalHandler::instance().pump() > 0) {
  }
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

/// Starts a speaker list, runs until every speaker is synchronised; ms, or
/// a negative time when they were not within the time-out.
double startList(int speakers) {
  NetworkManager network(settingsFor(kPortBase));
  network.setReportFunction([](void*, const char*) {}, nullptr);
  auto list = makeObject<SpeakerNetworkManager>(&network, &network.getFileTransferManager());
  const double t0 = nowMs();
  list->startDiscovery();
  const bool done = RunLoop::instance().runUntil([&] { return countSynchronized(*list) == speakers; }, 60000);
  const double t1 = nowMs();
  list->stopDiscovery();
  list.reset();
  settle();
  return done ? t1 - t0 : -1;
}

double startBrowser(int speakers) {
  NetworkManager network(settingsFor(kPortBase));
  network.setReportFunction([](void*, const char*) {}, nullptr);
  auto browser = makeObject<Browser>(network);
  const double t0 = nowMs();
  browser->startDiscovery();
  const bool done =
      RunLoop::instance().runUntil([&] { return browser->getCollection()->countItems() == speakers; }, 60000);
  const double t1 = nowMs();
  browser->stopDiscovery();
  browser.reset();
  settle();
  return done ? t1 - t0 : -1;
}

void StartToSynchronized(benchmark::State& state) {
  startLibraries();
  TestHome home("bench-speakers");
  const int n = static_cast<int>(state.range(0));
  Speakers speakers(n, home.path());
  // The speakers are up once a browser sees them all.
  if (startBrowser(n) < 0) {
    state.SkipWithError("the simulators did not all start");
    return;
  }
  std::vector<double> ours, base;
  for (auto _ : state) {
    const double a = startList(n);
    const double b = startBrowser(n);
    if (a < 0 || b < 0) {
      state.SkipWithError("a round timed out");
      return;
    }
    ours.push_back(a);
    base.push_back(b);
    state.SetIterationTime(a / 1e3);
  }
  state.counters["list_ms"] = median(ours);
  state.counters["list_min_ms"] = *std::min_element(ours.begin(), ours.end());
  state.counters["list_max_ms"] = *std::max_element(ours.begin(), ours.end());
  state.counters["browser_ms"] = median(base);
  state.counters["ratio"] = median(ours) / median(base);
}

/// CPU ms per minute of a list on base running for windowMs.
double idleCpu(uint16_t base, int speakers, double windowMs) {
  NetworkManager network(settingsFor(base));
  network.setReportFunction([](void*, const char*) {}, nullptr);
  auto list = makeObject<SpeakerNetworkManager>(&network, &network.getFileTransferManager());
  list->startDiscovery();
  if (speakers > 0 && !RunLoop::instance().runUntil([&] { return countSynchronized(*list) == speakers; }, 60000))
    return -1;
  RunLoop::instance().runUntil([] { return false; }, 1000);  // past the start
  const double c0 = cpuMs();
  const double t0 = nowMs();
  RunLoop::instance().runUntil([] { return false; }, static_cast<int64_t>(windowMs));
  const double perMinute = (cpuMs() - c0) / (nowMs() - t0) * 60000.0;
  list->stopDiscovery();
  list.reset();
  settle();
  return perMinute;
}

void IdleCpu(benchmark::State& state) {
  startLibraries();
  TestHome home("bench-speakers-idle");
  const int n = static_cast<int>(state.range(0));
  Speakers speakers(n, home.path());
  if (startBrowser(n) < 0) {
    state.SkipWithError("the simulators did not all start");
    return;
  }
  std::vector<double> ours, base;
  for (auto _ : state) {
    const double a = idleCpu(kPortBase, n, 5000);
    const double b = idleCpu(kEmptyPortBase, 0, 5000);
    if (a < 0) {
      state.SkipWithError("a round timed out");
      return;
    }
    ours.push_back(a);
    base.push_back(b);
    state.SetIterationTime(a / 1e3);
  }
  state.counters["cpu_ms_per_min"] = median(ours);
  state.counters["cpu_min"] = *std::min_element(ours.begin(), ours.end());
  state.counters["cpu_max"] = *std::max_element(ours.begin(), ours.end());
  state.counters["empty_cpu_ms_per_min"] = median(base);
  state.counters["cpu_fraction"] = median(ours) / 60000.0;
  state.counters["ratio"] = median(base) > 0 ? median(ours) / median(base) : -1;
}

void TreeMemory(benchmark::State& state) {
  startLibraries();
  NetworkManager network(settingsFor(kEmptyPortBase));
  std::vector<double> perTree;
  for (auto _ : state) {
    constexpr int kTrees = 20;
    settle();
    const size_t before = mallinfo2().uordblks;
    std::vector<ObjectReference<SpeakerRootComponent>> roots;
    for (int i = 0; i < kTrees; ++i) {
      auto root = makeObject<SpeakerRootComponent>(String("QV410"), &network, &network.getFileTransferManager());
      (void)root->initialize(nullptr);
      roots.push_back(root);
    }
    settle();
    const size_t after = mallinfo2().uordblks;
    perTree.push_back(static_cast<double>(after - before) / kTrees);
    for (auto& root : roots) root->terminate();
    roots.clear();
    settle();
  }
  state.counters["bytes_per_tree"] = median(perTree);
  state.counters["ratio"] = median(perTree) / (2.0 * 1024 * 1024);
}

}  // namespace

BENCHMARK(StartToSynchronized)->Arg(1)->Arg(10)->Arg(50)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IdleCpu)->Arg(50)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TreeMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
