// links: simulator
//
// plindor as a process: how long from its start until a client on this
// machine holds its whole tree, and how much CPU an idle plindor uses.
//
// StartToSubscription/<probe interval>: spawn plindor, discover it,
// subscribe, receive and decode "Synchronize". The client, started together
// with plindor, hears its announcement as soon as it registers, so both the
// library's default discovery rhythm (1000 ms) and 25 ms probes measure
// plindor's own start and answer.
// Baseline in the same loop: spawning and reaping /bin/true. Reports ms per
// subscription and ratio = subscription time / bare process start.
//
// IdleCpu: one plindor without clients for a measured window; reports its
// CPU time per minute of wall time (summed over its threads) and
// ratio = that time / 600 ms (1% of one core per minute, the goal: below 1).
//
// Both run plindor from ../bin beside this program's folder, with APPDATA
// and HOME in a temporary folder and a discovery port range of their own.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/zelnet/networkmanager.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/messageattributes.h"
#include "simulator/simulatorsetup.h"
#include "tests/support/testhome.h"

extern char** environ;

using namespace Korvalis::ZEL;

namespace {

constexpr uint16_t kPortBase = 30400;

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string programFolder() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return ".";
  path[n] = 0;
  return std::filesystem::path(path).parent_path().string();
}

pid_t spawn(const std::string& program, const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> env;
  for (char** e = environ; *e; e++) env.push_back(*e);
  env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void reap(pid_t pid, int signal) {
  if (pid <= 0) return;
  ::kill(pid, signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// Beside this process's own variables, which TestHome points into its folder.
std::vector<std::string> plindorEnvironment() {
  return {"ZELNET_PORT_BASE=" + std::to_string(kPortBase), "ZELNET_PORT_COUNT=4", "ZELNET_CLIENT_PORT_COUNT=4"};
}

Settings clientSettings(int probeIntervalMs) {
  Settings settings;
  settings.portBase = kPortBase;
  settings.portCount = 4;
  settings.clientPortCount = 4;
  settings.probeIntervalMs = probeIntervalMs;
  return settings;
}

// A client that subscribes to the first "SPK" server it sees and notes
// when "Synchronize" has arrived and decoded.
class Subscriber : public IEventHandler, public IServerListener {
 public:
  explicit Subscriber(int probeIntervalMs) : manager(clientSettings(probeIntervalMs)) {
    manager.setReportFunction([](void*, const char*) {}, nullptr);
    ready = manager.addServerListener(this) == 0 && manager.addLinkHandler(linkId, this) == 0;
  }
  ~Subscriber() {
    // Both were added (or failed to be): nothing is left to do about a failure.
    (void)manager.removeLinkHandler(this);
    (void)manager.removeServerListener(this);
    manager.stop();
  }

  // False when the subscription was not served within the time.
  bool run(double timeoutMs) {
    if (!ready || manager.start(0) != 0) return false;
    const double deadline = nowMs() + timeoutMs;
    while (!synchronized && nowMs() < deadline) {
      manager.wait(10);
      manager.pump();
    }
    return synchronized;
  }

  int32_t handlePacket(void*, const PacketHeader* packet) override {
    MessageAttributes message;
    if (isMessageCode(packet->code) && message.readPacket(*reinterpret_cast<const MessagePacket*>(packet)) &&
        std::string(message.getId()) == "Synchronize" && message.lookup("values"))
      synchronized = true;
    return 0;
  }
  void serverAvailable(uint32_t id, const ServerInfo& info) override {
    if (serverId || std::string(info.deviceType ? info.deviceType : "") != "SPK") return;
    serverId = id;
    if (manager.openLink(linkId, id, 1, 0) != 0) return;  // run() then times out
    MessageAttributes subscribe;
    subscribe.setId("Subscribe");
    subscribe.getOrAdd("clientEncoding")->setInt64(kPacketMZ);
    OutgoingMessage out;
    if (encodeMessageBody(out, subscribe, kPacketMJ)) {
      out.packet.header = {kPacketMJ, kMessageRecordSize, linkId, id};
      (void)manager.send(&out.packet.header, 0);  // a refused subscription makes run() time out
    }
  }
  void serverUnavailable(uint32_t) override {}
  void serverChanged(uint32_t) override {}

 private:
  NetworkManager manager;
  uint32_t linkId = 0;
  uint32_t serverId = 0;
  bool ready = false;  // listener and link handler are registered
  bool synchronized = false;
};

void StartToSubscription(benchmark::State& state) {
  if (!SimulatorSetup::run()) {
    state.SkipWithError("the simulator's set-up failed");
    return;
  }
  const std::string plindor = programFolder() + "/../bin/plindor";
  double subscriptionTotal = 0, baselineTotal = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    TestHome home("plindor-bench");
    const double b0 = nowMs();
    reap(spawn("/bin/true", {}), 0);
    const double b1 = nowMs();

    Subscriber client(static_cast<int>(state.range(0)));
    const double t0 = nowMs();
    const pid_t pid = spawn(plindor, plindorEnvironment());
    const bool ok = pid > 0 && client.run(10000);
    const double t1 = nowMs();
    reap(pid, SIGKILL);
    if (!ok) {
      state.SkipWithError("plindor did not serve a subscription");
      break;
    }
    state.SetIterationTime((t1 - t0) / 1000.0);
    subscriptionTotal += t1 - t0;
    baselineTotal += b1 - b0;
    rounds++;
  }
  if (rounds > 0) {
    state.counters["subscription_ms"] = subscriptionTotal / static_cast<double>(rounds);
    state.counters["process_start_ms"] = baselineTotal / static_cast<double>(rounds);
    state.counters["ratio"] = subscriptionTotal / baselineTotal;
  }
}

// CPU time of all threads of a process in ms (scheduler statistics, ns).
double cpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  if (DIR* dir = ::opendir(tasks.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
      double ns = 0;
      if (in >> ns) total += ns / 1e6;
    }
    ::closedir(dir);
  }
  return total;
}

void IdleCpu(benchmark::State& state) {
  const std::string plindor = programFolder() + "/../bin/plindor";
  const double windowMs = static_cast<double>(state.range(0));
  double perMinute = 0;
  for (auto _ : state) {
    TestHome home("plindor-bench");
    const pid_t pid = spawn(plindor, plindorEnvironment());
    if (pid <= 0) {
      state.SkipWithError("plindor did not start");
      break;
    }
    ::usleep(1500 * 1000);  // past start-up and the first background load
    const double c0 = cpuMs(pid), t0 = nowMs();
    ::usleep(static_cast<useconds_t>(windowMs * 1000));
    const double c1 = cpuMs(pid), t1 = nowMs();
    reap(pid, SIGKILL);
    perMinute = (c1 - c0) * 60000.0 / (t1 - t0);
    state.SetIterationTime((t1 - t0) / 1000.0);
  }
  state.counters["cpu_ms_per_minute"] = perMinute;
  state.counters["percent_of_core"] = perMinute / 600.0;
  state.counters["ratio"] = perMinute / 600.0;
}

}  // namespace

BENCHMARK(StartToSubscription)->Arg(1000)->Arg(25)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(IdleCpu)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
