#include "appshell/timers/idletimer.h"

#include "platform/gui/loop/igui.h"
#include "platform/system/kernel/systemclock.h"

IdleTimer::~IdleTimer() { leaveList(); }

void IdleTimer::leaveList() {
  if (!registered_) return;
  GetGUI()->removeIdleTask(this);
  registered_ = false;
}

void IdleTimer::start(int64_t intervalMs) {
  // A negative interval would leave the timer due for ever and keep the loop
  // from sleeping: it runs on every pass, as 0 does.
  if (intervalMs < 0) intervalMs = 0;
  interval_ = intervalMs;
  periodic_ = true;
  dueTime_ = SystemClock::now() + intervalMs;
  if (!registered_) registered_ = GetGUI()->addIdleTask(this);
}

void IdleTimer::stop() { leaveList(); }

void IdleTimer::tick(int32_t) {
  if (interval_ != 0) {
    const int64_t now = SystemClock::now();
    if (now < dueTime_) return;
    if (periodic_) {
      dueTime_ = now + interval_;
    } else {
      leaveList();
    }
    onTimer();
    return;
  }
  if (!periodic_) leaveList();
  onTimer();
}

int64_t IdleTimer::getNextTick() const {
  if (interval_ != 0) return dueTime_;
  // A one-shot for the next pass is due since ever: "now" read here could
  // lie a millisecond after the loop's own reading and let it sleep that long.
  return periodic_ ? kOnEveryPass : 0;
}
