#include "appshell/timers/idletimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/loop/runloop.h"

namespace {

class Timer final : public IdleTimer {
 public:
  tresult queryInterface(const UID&, void** out) override {
    *out = nullptr;
    return kNoInterface;
  }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  void onTimer() override {
    registeredWhenFired.push_back(isRegistered());
    ++fired;
  }
  int fired = 0;
  std::vector<bool> registeredWhenFired;
};

class IdleTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::instance().setClock([this] { return now; });
  }
  void TearDown() override { RunLoop::instance().setClock({}); }
  int64_t now = 0;
};

}  // namespace

TEST_F(IdleTimerTest, PeriodicTimerCountsFromTheMomentItFired) {
  Timer timer;
  timer.start(500);
  struct Step {
    int64_t at;
    int fired;
    int64_t nextDue;
  } steps[] = {{499, 0, 500}, {500, 1, 1000}, {1200, 2, 1700}, {1699, 2, 1700}, {1700, 3, 2200}};
  for (const Step& s : steps) {
    now = s.at;
    timer.tick(0);
    EXPECT_EQ(timer.fired, s.fired) << s.at;
    EXPECT_EQ(timer.getDueTime(), s.nextDue) << s.at;
    EXPECT_EQ(timer.getNextTick(), s.nextDue) << s.at;
  }
  EXPECT_TRUE(timer.isRegistered());
}

TEST_F(IdleTimerTest, IntervalZeroFiresOnEveryPass) {
  for (int64_t interval : {0, -5}) {  // a negative interval is taken as 0
    Timer timer;
    timer.start(interval);
    EXPECT_EQ(timer.getNextTick(), IIdleTask::kOnEveryPass) << interval;  // never makes the loop hurry
    RunLoop::instance().runPasses(3);
    EXPECT_EQ(timer.fired, 3) << interval;
    timer.stop();
    RunLoop::instance().runPasses(1);
    EXPECT_EQ(timer.fired, 3) << interval;
  }
}

TEST_F(IdleTimerTest, OneShotLeavesTheListBeforeItFires) {
  for (int64_t interval : {0, 300}) {
    Timer timer;
    timer.start(interval);
    timer.setPeriodic(false);
    now += interval;
    RunLoop::instance().runPasses(2);
    EXPECT_EQ(timer.fired, 1) << interval;
    EXPECT_EQ(timer.registeredWhenFired, std::vector<bool>{false}) << interval;
    EXPECT_FALSE(RunLoop::instance().hasIdleTask(&timer));
  }
}

TEST_F(IdleTimerTest, StartingTwiceAndDestroyingKeepTheListRight) {
  const int32_t before = RunLoop::instance().countIdleTasks();
  {
    Timer timer;
    timer.start(100);
    now = 50;
    timer.start(100);  // moves the due time, joins once
    EXPECT_EQ(timer.getDueTime(), 150);
    EXPECT_EQ(RunLoop::instance().countIdleTasks(), before + 1);
  }
  EXPECT_EQ(RunLoop::instance().countIdleTasks(), before);  // the destructor left the list
  Timer idle;                                               // never started: its destructor touches nothing
  EXPECT_FALSE(idle.isRegistered());
}

// A one-shot for the next pass is due at the loop's own time, whatever the
// clock reads after the loop read it: the loop never sleeps before it.
TEST_F(IdleTimerTest, ADueNowAnswerNeverMakesTheLoopSleep) {
  RunLoop& loop = RunLoop::instance();
  loop.setClock([this] { return ++now; });  // every reading a millisecond later than the one before
  Timer timer;
  timer.start(0);
  timer.setPeriodic(false);
  EXPECT_EQ(loop.computeWait(), 0);
  loop.runPasses(1);
  EXPECT_EQ(timer.fired, 1);
}
