#include "platform/gui/loop/runloop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/kernel/logger.h"
#include "platform/system/kernel/signalhandler.h"

namespace {

// An idle task that logs its ticks and may act inside them.
class Task final : public IIdleTask {
 public:
  Task(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
  tresult queryInterface(const UID&, void** out) override {
    *out = nullptr;
    return kNoInterface;
  }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  void tick(int32_t) override {
    log->push_back(name);
    if (onTick) onTick();
  }
  int64_t getNextTick() const override { return next; }

  std::string name;
  std::vector<std::string>* log;
  std::function<void()> onTick;
  int64_t next = kOnEveryPass;
};

// A posted message that logs its delivery.
class Note final : public IMessage {
 public:
  explicit Note(std::vector<std::string>* log) : log(log) {}
  tresult queryInterface(const UID&, void** out) override {
    *out = nullptr;
    return kNoInterface;
  }
  int32_t retain() override { return ++count; }
  int32_t release() override {
    int32_t n = --count;
    if (n == 0) delete this;
    return n;
  }
  // The loop never reads a message's contents.
  const CString& getID() const override { std::abort(); }
  int32_t getArgCount() const override { return 0; }
  const Variant& getArg(int32_t) const override { std::abort(); }
  std::vector<std::string>* log;
  int32_t count = 1;
};

class Receiver final : public IObserver {
 public:
  explicit Receiver(std::vector<std::string>* log) : log(log) {}
  tresult queryInterface(const UID&, void** out) override {
    *out = nullptr;
    return kNoInterface;
  }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  void notify(ISubject*, IMessage&) override { log->push_back("message"); }
  std::vector<std::string>* log;
};

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loop.setClock([this] { return clock; });
  }
  void TearDown() override {
    SignalHandler::instance().cancelObserver(&receiver);
    loop.setClock({});
  }
  void post(int32_t delayMs) {
    Note* n = new Note(&log);
    SignalHandler::instance().post(&receiver, n, delayMs);
    n->release();
  }
  RunLoop loop;
  int64_t clock = 10000;
  std::vector<std::string> log;
  Receiver receiver{&log};
};

}  // namespace

TEST_F(RunLoopTest, EachPassDeliversMessagesThenTicksThenDispatchesInput) {
  Task a("a", &log), b("b", &log);
  ASSERT_TRUE(loop.addIdleTask(&a));
  ASSERT_TRUE(loop.addIdleTask(&b));
  EXPECT_FALSE(loop.addIdleTask(&a));
  EXPECT_FALSE(loop.addIdleTask(nullptr));
  post(0);
  post(50);
  loop.postInput([this] {
    log.push_back("input");
    loop.postInput([this] { log.push_back("later input"); });  // waits for the next pass
  });
  EXPECT_EQ(loop.runPasses(1), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"message", "a", "b", "input"}));
  log.clear();
  clock += 50;
  loop.runPasses(1);
  EXPECT_EQ(log, (std::vector<std::string>{"message", "a", "b", "later input"}));
  loop.removeIdleTask(&a);
  loop.removeIdleTask(&b);
}

TEST_F(RunLoopTest, TasksRemovedOrAddedDuringAPassAreNotTickedInIt) {
  Task a("a", &log), b("b", &log), c("c", &log);
  loop.addIdleTask(&a);
  loop.addIdleTask(&b);
  a.onTick = [&] {
    loop.removeIdleTask(&b);
    loop.removeIdleTask(&a);
    loop.addIdleTask(&c);
  };
  loop.runPasses(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_EQ(loop.countIdleTasks(), 1);
  EXPECT_TRUE(loop.hasIdleTask(&c));
  EXPECT_FALSE(loop.removeIdleTask(&a));
  log.clear();
  loop.runPasses(2);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "c"}));
  loop.removeIdleTask(&c);
}

TEST_F(RunLoopTest, ProcessPendingEventsRunsTheOtherTasksButNotTheOneWaiting) {
  Task waiting("waiting", &log), other("other", &log);
  loop.addIdleTask(&waiting);
  loop.addIdleTask(&other);
  int depth = 0;
  waiting.onTick = [&] {
    if (depth++ > 0) return;
    post(0);
    loop.processPendingEvents();  // a wait that keeps the loop turning
  };
  loop.runPasses(1);
  EXPECT_EQ(log, (std::vector<std::string>{"waiting", "message", "other", "other"}));
  loop.removeIdleTask(&waiting);
  loop.removeIdleTask(&other);
}

TEST_F(RunLoopTest, QuitEndsTheLoopWithItsExitCode) {
  Task a("a", &log);
  int ticks = 0;
  a.onTick = [&] {
    if (++ticks == 3) loop.quit(7);
  };
  loop.addIdleTask(&a);
  EXPECT_EQ(loop.run(), 7);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(loop.isQuitting());
  EXPECT_EQ(loop.runPasses(5), 0);
  loop.reset();
  EXPECT_FALSE(loop.isQuitting());
  EXPECT_EQ(loop.runPasses(2), 2);
  loop.removeIdleTask(&a);
}

TEST_F(RunLoopTest, SleepsUntilTheEarliestTaskOrMessage) {
  EXPECT_EQ(loop.computeWait(), RunLoop::kNoLimit) << "nothing due: no limit of its own";
  Task everyPass("p", &log), timed("t", &log);
  loop.addIdleTask(&everyPass);  // wants no particular time
  EXPECT_EQ(loop.computeWait(), RunLoop::kNoLimit);
  loop.setMaxWait(1000);
  EXPECT_EQ(loop.computeWait(), 1000);
  timed.next = clock + 300;
  loop.addIdleTask(&timed);
  EXPECT_EQ(loop.computeWait(), 300);
  post(120);
  EXPECT_EQ(loop.computeWait(), 120);
  timed.next = clock - 5;  // overdue
  EXPECT_EQ(loop.computeWait(), 0);
  timed.next = clock + 300;
  loop.postInput([] {});
  EXPECT_EQ(loop.computeWait(), 0);
  loop.runPasses(1);
  loop.setMaxWait(0);
  EXPECT_EQ(loop.getMaxWait(), 1);
  loop.setMaxWait(-5);
  EXPECT_EQ(loop.getMaxWait(), RunLoop::kNoLimit);
  loop.removeIdleTask(&everyPass);
  loop.removeIdleTask(&timed);
}

// Real time: a task that runs on every pass must not make the loop spin;
// with nothing due the loop sleeps, past any former limit, until a
// descriptor written from another thread wakes it.
TEST(RunLoopSleep, AnEveryPassTaskDoesNotSpinAndOnlyADescriptorWakesAnIdleLoop) {
  RunLoop loop;
  loop.setMaxWait(100);
  std::vector<std::string> log;
  Task task("t", &log);
  loop.addIdleTask(&task);
  loop.runUntil([] { return false; }, 350);
  EXPECT_LE(log.size(), 6u);  // about one pass per 100 ms, never thousands
  EXPECT_GE(log.size(), 2u);

  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
  ASSERT_TRUE(loop.addDescriptor(fds[0]));
  EXPECT_FALSE(loop.addDescriptor(fds[0]));
  loop.setMaxWait(RunLoop::kNoLimit);
  // The task drains the pipe: the byte is what ends the wait, not a pass.
  bool drained = false;
  task.onTick = [&] {
    char c;
    if (::read(fds[0], &c, 1) == 1) drained = true;
  };
  // The first pass runs at once; the writer waits for it, then lets the
  // loop sleep for longer than the 1 s it once woke after, and writes.
  std::atomic<int> checks{0};
  std::thread writer([&] {
    while (checks.load() < 2) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(::write(fds[1], "x", 1), 1);
  });
  const int64_t before = loop.countPasses();
  EXPECT_TRUE(loop.runUntil(
      [&] {
        ++checks;
        return drained;
      },
      10000));
  writer.join();
  EXPECT_EQ(loop.countPasses() - before, 2) << "the first pass and the one the byte woke: nothing in between";
  EXPECT_TRUE(loop.removeDescriptor(fds[0]));
  EXPECT_FALSE(loop.removeDescriptor(fds[0]));
  ::close(fds[0]);
  ::close(fds[1]);
  loop.removeIdleTask(&task);
}

TEST(RunLoopSleep, AWaitInsideADueTasksTickSleepsInsteadOfSpinning) {
  // A task that stays due (now) opens a wait from its own tick, as an alert
  // does: the inner loop cannot tick it again, so it must not count it as
  // due and turn without sleeping.
  RunLoop loop;
  std::vector<std::string> log;
  Task task("t", &log);
  task.next = 0;  // always due
  int64_t innerPasses = -1;
  task.onTick = [&] {
    if (innerPasses >= 0) return;
    const int64_t before = loop.countPasses();
    loop.runUntil([] { return false; }, 200);
    innerPasses = loop.countPasses() - before;
  };
  loop.addIdleTask(&task);
  loop.runUntil([&] { return innerPasses >= 0; }, 5000);
  loop.removeIdleTask(&task);
  EXPECT_GE(innerPasses, 1);
  EXPECT_LE(innerPasses, 10) << "the inner wait turned without sleeping";
}

namespace {

// A window system's waiter that never sleeps: it records how long the loop
// asked it to, and may queue work before the sleep or fail the wait.
class RecordingWaiter final : public IEventWaiter {
 public:
  void prepareSleep() override {
    if (beforeSleep) beforeSleep();
  }
  int waitFor(std::vector<pollfd>&, int64_t ms, const sigset_t*) override {
    asked.push_back(ms);
    if (onWait) onWait();
    return error;
  }
  std::function<void()> beforeSleep;
  std::function<void()> onWait;
  std::vector<int64_t> asked;
  int error = 0;
};

// Lends more descriptors than the process may have open: the kernel refuses
// the whole poll (EINVAL) every time it is asked.
class TooManyDescriptors final : public IDescriptorSource {
 public:
  explicit TooManyDescriptors(size_t count) : count(count) {}
  void collectDescriptors(std::vector<pollfd>& fds) override { fds.resize(fds.size() + count, pollfd{-1, 0, 0}); }
  size_t count;
};

size_t countLogged(const std::u16string& part) {
  size_t n = 0;
  for (const LogEvent& e : Logger::instance().recentEvents()) n += e.message.find(part) != std::u16string::npos;
  return n;
}

}  // namespace

// Work the waiter queues before the sleep (repaints pushed to the window
// system, input) is counted when the sleep is computed: the loop does not
// sleep with it waiting.
TEST(RunLoopWaiter, WorkQueuedBeforeTheSleepIsCountedInIt) {
  RunLoop loop;
  RecordingWaiter waiter;
  loop.setEventWaiter(&waiter);
  std::vector<std::string> log;
  waiter.beforeSleep = [&] {
    if (waiter.asked.empty()) loop.postInput([&] { log.push_back("queued before the sleep"); });
  };
  waiter.onWait = [&] {
    if (waiter.asked.size() == 2) loop.quit(0);
  };
  EXPECT_EQ(loop.run(), 0);
  ASSERT_EQ(waiter.asked.size(), 2u);
  EXPECT_EQ(waiter.asked[0], 0) << "the queued input must not wait for a wake-up";
  EXPECT_EQ(waiter.asked[1], RunLoop::kNoLimit) << "nothing due after it ran";
  EXPECT_EQ(log, std::vector<std::string>{"queued before the sleep"});

  // A wait of runUntil() is prepared the same way.
  waiter.asked.clear();
  waiter.onWait = {};
  loop.reset();
  int preparations = 0;
  waiter.beforeSleep = [&] {
    if (preparations++ == 0) loop.postInput([&] { log.push_back("again"); });
  };
  EXPECT_TRUE(loop.runUntil([&] { return log.size() == 2; }, 60000));
  ASSERT_EQ(waiter.asked.size(), 1u);
  EXPECT_EQ(waiter.asked[0], 0);
  loop.setEventWaiter(nullptr);
}

// A sleep that fails for another reason than a signal would fail again at
// once: the loop reports it once and ends instead of turning without end.
TEST(RunLoopWaiter, AFailedSleepIsReportedOnceAndEndsTheLoop) {
  Logger::instance().clearRecent();
  const std::u16string report = u"The run loop cannot wait for events (EINVAL): it stops.";
  {
    RunLoop loop;
    RecordingWaiter waiter;
    waiter.error = EINVAL;
    // Ends a loop that would otherwise spin on the failure.
    waiter.onWait = [&] {
      if (waiter.asked.size() >= 3) loop.quit(7);
    };
    loop.setEventWaiter(&waiter);
    EXPECT_EQ(loop.run(), 1) << "a loop that cannot sleep fails";
    EXPECT_EQ(waiter.asked.size(), 1u);
    waiter.onWait = {};
    // Another run fails again at once, without a second report.
    loop.reset();
    EXPECT_EQ(loop.run(), 1);
    EXPECT_EQ(countLogged(report), 1u);
    // A sleep that works again clears the failure; a later one is news.
    waiter.error = 0;
    loop.processPendingEvents();
    waiter.error = EINVAL;
    loop.reset();
    loop.quit(5);  // an exit code already given is kept
    loop.processPendingEvents();
    EXPECT_EQ(loop.run(), 5);
    EXPECT_EQ(countLogged(report), 2u);
    loop.setEventWaiter(nullptr);
  }
  Logger::instance().clearRecent();
  {
    // The loop's own sleep, refused by the kernel.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur > (rlim_t{1} << 22)) GTEST_SKIP() << "open file limit too high to pass";
    RunLoop loop;
    TooManyDescriptors source(static_cast<size_t>(limit.rlim_cur) + 1);
    ASSERT_TRUE(loop.addDescriptorSource(&source));
    EXPECT_FALSE(loop.runUntil([&] { return loop.countPasses() >= 3; }, 60000)) << "the loop spun on the failure";
    EXPECT_TRUE(loop.isQuitting());
    EXPECT_EQ(loop.countPasses(), 1);
    EXPECT_EQ(countLogged(report), 1u);
    EXPECT_EQ(loop.run(), 1);
    loop.removeDescriptorSource(&source);
  }
}
