// links: appshell
//
// The GUI run loop.
//
// LoopPass: one pass of the run loop (a zero-time poll, the posted messages
// delivered, the idle list ticked) with 100 periodic idle timers, none due,
// and 1,000 messages posted before the pass. Baseline in the same run: a
// bare loop doing the same wake-ups by hand: poll() with no wait, 1,000
// queued notifications delivered through a virtual call, 100 deadlines
// compared. Reports µs per pass, ratio = loop pass / bare pass, and what
// posting the 1,000 messages cost (outside the pass).
//
// IdleCpu: dovrin-control running idle for a measured window; reports its
// CPU time per minute of wall time and as a share of one core. Baseline in
// the same window: a bare process that does nothing but wake as often as the
// idle program does (poll() with the loop's longest sleep, 1000 ms).
// ratio = program CPU / bare CPU.
//
// IdleCpu runs dovrin-control from ../bin beside this program's folder, in
// a temporary home.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "appshell/timers/idletimer.h"
#include "core/signals/message.h"
#include "platform/gui/loop/runloop.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/system/kernel/systemclock.h"
#include "tests/support/testhome.h"

extern char** environ;

namespace {

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class Timer final : public IdleTimer {
 public:
  tresult queryInterface(const UID&, void** out) override {
    *out = nullptr;
    return kNoInterface;
  }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  void onTimer() override { ++fired; }
  int64_t fired = 0;
};

class Counter final : public IObserver {
 public:
  tresult queryInterface(const UID&, void** out) override {
    *out = nullptr;
    return kNoInterface;
  }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  void notify(ISubject*, IMessage&) override { ++count; }
  int64_t count = 0;
};

// The bare loop's notion of a notification and a deadline.
struct BareReceiver {
  virtual ~BareReceiver() = default;
  virtual void deliver(int64_t value) { sum += value; }
  int64_t sum = 0;
};

constexpr int kTimers = 100;
constexpr int kMessages = 1000;

void LoopPass(benchmark::State& state) {
  RunLoop& loop = RunLoop::instance();
  std::vector<std::unique_ptr<Timer>> timers;
  for (int i = 0; i < kTimers; ++i) {
    timers.push_back(std::make_unique<Timer>());
    timers.back()->start(60000);  // periodic, not due during the run
  }
  Counter counter;
  auto* message = new Message(CString("tick"));
  SignalHandler& signals = SignalHandler::instance();

  std::vector<int64_t> deadlines(kTimers, static_cast<int64_t>(nowMs()) + 60000);
  std::unique_ptr<BareReceiver> receiver = std::make_unique<BareReceiver>();
  std::vector<int64_t> queue;
  queue.reserve(kMessages);
  int64_t bareFired = 0;

  double postTotal = 0, loopTotal = 0, bareTotal = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    const double t0 = nowMs();
    for (int i = 0; i < kMessages; ++i) signals.post(&counter, message, 0);
    const double t1 = nowMs();
    loop.processPendingEvents();
    const double t2 = nowMs();

    for (int i = 0; i < kMessages; ++i) queue.push_back(i);
    const double t3 = nowMs();
    ::poll(nullptr, 0, 0);
    for (int64_t v : queue) receiver->deliver(v);
    queue.clear();
    const int64_t now = SystemClock::now();
    for (int64_t& due : deadlines)
      if (now >= due) {
        due = now + 60000;
        ++bareFired;
      }
    const double t4 = nowMs();

    state.SetIterationTime((t2 - t1) / 1000.0);
    postTotal += t1 - t0;
    loopTotal += t2 - t1;
    bareTotal += t4 - t3;
    ++rounds;
  }
  if (counter.count != rounds * kMessages) state.SkipWithError("the loop did not deliver every message");
  benchmark::DoNotOptimize(receiver->sum);
  benchmark::DoNotOptimize(bareFired);
  for (auto& t : timers) t->stop();
  message->release();
  if (rounds > 0) {
    state.counters["post_1000_us"] = postTotal * 1000.0 / static_cast<double>(rounds);
    state.counters["pass_us"] = loopTotal * 1000.0 / static_cast<double>(rounds);
    state.counters["bare_pass_us"] = bareTotal * 1000.0 / static_cast<double>(rounds);
    state.counters["ratio"] = loopTotal / bareTotal;
  }
}

std::string programFolder() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return ".";
  path[n] = 0;
  return std::filesystem::path(path).parent_path().string();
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

pid_t spawnProgram(const std::string& program) {
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  int r = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return r == 0 ? pid : -1;
}

// The bare process: wakes once a second and does nothing else.
pid_t spawnBareLoop() {
  pid_t pid = ::fork();
  if (pid == 0) {
    for (;;) ::poll(nullptr, 0, 1000);
  }
  return pid;
}

void stop(pid_t pid, int signal) {
  if (pid <= 0) return;
  ::kill(pid, signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

void IdleCpu(benchmark::State& state) {
  const std::string program = programFolder() + "/../bin/dovrin-control";
  const double windowMs = static_cast<double>(state.range(0));
  double perMinute = 0, barePerMinute = 0;
  for (auto _ : state) {
    TestHome home("dovrin-bench");
    const pid_t pid = spawnProgram(program);
    const pid_t bare = spawnBareLoop();
    if (pid <= 0 || bare <= 0) {
      stop(pid, SIGKILL);
      stop(bare, SIGKILL);
      state.SkipWithError("dovrin-control did not start");
      break;
    }
    ::usleep(2000 * 1000);  // past the start-up
    const double c0 = cpuMs(pid), b0 = cpuMs(bare), t0 = nowMs();
    ::usleep(static_cast<useconds_t>(windowMs * 1000));
    const double c1 = cpuMs(pid), b1 = cpuMs(bare), t1 = nowMs();
    stop(pid, SIGTERM);
    stop(bare, SIGKILL);
    perMinute = (c1 - c0) * 60000.0 / (t1 - t0);
    barePerMinute = (b1 - b0) * 60000.0 / (t1 - t0);
    state.SetIterationTime((t1 - t0) / 1000.0);
  }
  state.counters["cpu_ms_per_minute"] = perMinute;
  state.counters["bare_cpu_ms_per_minute"] = barePerMinute;
  state.counters["percent_of_core"] = perMinute / 600.0;
  state.counters["ratio"] = barePerMinute > 0 ? perMinute / barePerMinute : 0;
}

}  // namespace

BENCHMARK(LoopPass)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(IdleCpu)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
